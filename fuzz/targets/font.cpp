// A font file as paktool and the menu take it for the words on the buttons: its tables, its
// family name and its code pages.
#include "core/FontFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    font::Info info;
    font::ReadFont(data, size, info);
    return 0;
}

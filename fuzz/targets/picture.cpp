// A picture file as the menu decodes it: the format by its first bytes, then PNG, JPEG or
// the BMP plan, into pixels.
#include "core/RgbPicture.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        picture::DecodePicture(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const picture::DamagedPicture&) {
    }
    return 0;
}

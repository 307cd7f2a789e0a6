// Windows programs' headers as paktool's sign and check read them: whatever the bytes, the
// certificate table found lies inside them.
#include "core/PeImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const pe::Image image = pe::ReadImage(data, size);
    if (image.Signed() &&
        (image.certificateOffset > size || image.certificateSize > size - image.certificateOffset))
        __builtin_trap();
    return 0;
}

// A picture file as the menu decodes it: the format by its first bytes, then PNG, JPEG or
// the BMP plan, into pixels; a see-through one also scaled and blended as a button's face.
#include "core/RgbPicture.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const picture::RgbPicture p =
            picture::DecodePicture(std::string(reinterpret_cast<const char*>(data), size));
        if (!p.alpha.empty() && static_cast<size_t>(p.width) * p.height <= 4096) {
            const picture::RgbPicture scaled =
                picture::Resized(p, p.width * 3 / 2 + 1, p.height + 1);
            picture::RgbPicture canvas;
            canvas.width = p.width + 3;
            canvas.height = p.height + 2;
            canvas.rgb.assign(static_cast<size_t>(canvas.width) * canvas.height * 3, 7);
            picture::DrawOver(canvas, scaled, 2, 1, scaled.width, scaled.height);
        }
    } catch (const picture::DamagedPicture&) {
    }
    return 0;
}

#pragma once

// Pictures as plain RGB pixels, for the authoring tool and the fuzz targets: decoded exactly
// as the menu decodes them (the same readers and the same BMP plan), and written out as PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace picture {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // red, green, blue per pixel, top row first
    // Each pixel's alpha, top row first, for a see-through picture (core/SeeThrough.h); empty
    // for an opaque one.
    std::vector<uint8_t> alpha;
    std::string format; // "PNG", "BMP", "JPEG", or "" when nothing was decoded
    // False for a BMP that the menu hands to Windows as it is (compressed or bit-field
    // pixels, 16 bits): its size is known, its pixels are not drawn here.
    bool drawn = true;
};

// The menu refuses the picture with its damaged-picture error: a broken PNG, or a picture
// beyond the limits. text is what the player sees.
struct DamagedPicture {
    std::string text;
};

// Throws DamagedPicture; a file no reader takes comes back with no format.
RgbPicture DecodePicture(const std::string& bytes);
// fast: no filters and zlib's quickest level, for a picture on its way to a browser (about
// four times quicker, a larger file).
std::string EncodePng(const RgbPicture& picture, bool fast = false);

// The picture at another size, as the menu draws it on a scaled screen: whole-number factors
// repeat each pixel, other sizes are filtered (bilinear; see-through ones by ScaledLayer).
// Empty for a size of 0.
RgbPicture Resized(const RgbPicture& picture, int width, int height);

// A see-through picture blended over the canvas with its top-left at (left, top), cut to
// width x height and to the canvas; an opaque one copied.
void DrawOver(RgbPicture& canvas, const RgbPicture& picture, int left, int top, int width,
              int height);

} // namespace picture

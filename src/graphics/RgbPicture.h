#pragma once

// Pictures as plain RGB pixels, for the authoring tool: decoded exactly as the menu decodes
// them (the same readers), and written out as PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace picture {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // red, green, blue per pixel, top row first
    std::string format;        // "PNG", "BMP", "JPEG", or "" when nothing was decoded
};

// Throws PngError for a broken PNG; a file no reader takes comes back with no format.
RgbPicture DecodePicture(const std::string& bytes);
std::string EncodePng(const RgbPicture& picture);

} // namespace picture

#pragma once

// Decoding of PNG and JPEG pictures over libpng and libjpeg, row by row into a target that
// owns the pixels. Portable: no Win32 here, so the authoring tool decodes exactly as the
// menu does.

#include <cstddef>
#include <cstdint>
#include <string>

namespace picture {

class Source {
public:
    virtual ~Source() = default;
    // Up to count bytes; fewer (or 0) at the end of the data.
    virtual size_t Read(void* destination, size_t count) = 0;
};

class Target {
public:
    virtual ~Target() = default;
    // The picture's size is known: make room for it. bitCount is 8 (one palette index per
    // pixel; paletteRgb holds paletteEntries red, green, blue triples) or 24 (blue, green,
    // red per pixel). False when no pixel memory could be had: no row is written then.
    virtual bool Begin(int width, int height, int bitCount, const uint8_t* paletteRgb,
                       int paletteEntries) = 0;
    // The bytes of picture row `row` (0 is the top row).
    virtual uint8_t* Row(int row) = 0;
};

// A libpng error, with the whole text the user sees ("%s : %s\n").
struct PngError {
    std::string text;
};

enum class Format { None, Png, Bmp, Jpeg };

// Tests the first 10 bytes of a file, in the order PNG, BMP, JPEG (JFIF APP0). Fewer than 10
// bytes match nothing.
Format DetectFormat(const uint8_t* first, size_t count);

// The source stands behind the 8 signature bytes. Throws PngError for any libpng error
// (damaged, truncated or interlaced files).
void ReadPng(Source& source, Target& target);
// The source stands at the start. libjpeg's errors end the read quietly (the message goes to
// the standard error stream); rows decoded before the error stay.
void ReadJpeg(Source& source, Target& target);

extern const char* const kPngErrorPrefix;

} // namespace picture

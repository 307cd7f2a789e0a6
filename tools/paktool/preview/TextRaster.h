#pragma once

// Button names drawn into a picture, for preview --high-contrast and the words of [Words]: with
// FreeType and a font of the machine (or the disc's packed font) on Linux, with GDI (the
// system that draws them for the player) on Windows.

#include "core/RgbPicture.h"
#include "core/TextFit.h"

#include <cstdint>
#include <memory>
#include <string>

class TextRaster : public fit::Measure {
public:
    // Sizes are the em height in pixels; texts are UTF-8.
    // Blends the text in the colour into the canvas, its line's top-left at (x, y), cut to
    // the box [left, right) x [top, bottom).
    struct Box {
        int left, top, right, bottom;
    };
    virtual void Draw(picture::RgbPicture& canvas, const std::string& text, int size, int x, int y,
                      const uint8_t rgb[3], const Box& box) = 0;
    virtual std::string Font() const = 0;
};

// Throws std::runtime_error when no font can be had.
std::unique_ptr<TextRaster> OpenTextRaster();
// The words' font: a packed font's bytes, drawn with those (fontBytes not empty); else a
// system font by its name, which natively a font of the machine stands in for (Font() says
// which). Bold as the menu asks for it.
std::unique_ptr<TextRaster> OpenWordsRaster(const std::string& fontBytes, const std::string& name,
                                            bool bold);

// Blends one pixel of coverage 0..255.
inline void BlendPixel(picture::RgbPicture& canvas, int x, int y, const uint8_t rgb[3],
                       unsigned coverage)
{
    uint8_t* p = &canvas.rgb[(static_cast<size_t>(y) * canvas.width + x) * 3];
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>((p[c] * (255 - coverage) + rgb[c] * coverage + 127) / 255);
}

#pragma once

// Picture files made by the tests with the real libpng and libjpeg encoders, and BMP files
// laid out by hand, so that each case controls exactly what the decoder sees.

#include <cstdint>
#include <string>
#include <vector>

struct PngFixture {
    int width = 2;
    int height = 2;
    int colorType = 2; // PNG_COLOR_TYPE_*
    int depth = 8;
    std::vector<uint8_t> rows; // the rows as PNG stores them, rowbytes each
    std::vector<uint8_t> paletteRgb;
    std::vector<uint8_t> transparency; // palette alphas, or one gray/RGB 16-bit sample set
    double gamma = 0;                  // 0: no gAMA chunk
    bool interlace = false;
};
std::string MakePng(const PngFixture& fixture);

// components: 1 gray, 3 RGB, 4 CMYK. samples: width * components per row.
std::string MakeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                     bool jfif = true, bool progressive = false);

struct BmpFixture {
    int width = 2;
    int height = 2; // negative: top-down
    int bitCount = 24;
    uint32_t headerSize = 40;
    std::vector<uint8_t> colorsBgra; // colour table as stored
    std::vector<uint8_t> pixels;     // the pixel array as stored (padded rows)
    uint32_t clrUsed = 0;
    int64_t sizeAdjust = 0; // added to bfSize, to make a short pixel array
};
std::string MakeBmp(const BmpFixture& fixture);

#pragma once

// How a BMP file is read into a device-independent bitmap: which bytes go into the header
// block and the pixel block, and how large each is. Every size is checked against the bytes
// the file really holds and the picture limits, so that neither the reader nor GDI, which
// draws the blocks, goes past them.

#include <cstddef>
#include <cstdint>

namespace bmp {

constexpr uint32_t kFileHeaderLength = 14;
constexpr uint32_t kInfoHeaderLength = 40;
constexpr uint32_t kBiRgb = 0, kBiBitfields = 3;

struct InfoHeader {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

InfoHeader ParseInfoHeader(const uint8_t* bytes40);
void WriteInfoHeader(const InfoHeader& header, uint8_t* bytes40);

// Colour-table entries of a header: biClrUsed when the header reaches it and it is set (less
// one for BI_BITFIELDS), else 2^bitCount up to 8 bits, else 0.
uint32_t ColorCount(const InfoHeader& header);

// Bytes of the pixel rows of an uncompressed picture: rows padded to 4 bytes.
uint64_t PixelArrayBytes(int64_t width, int64_t height, uint32_t bitCount);

struct Plan {
    // The header as the image keeps it: biSize 40, and for compressed pixels biSizeImage
    // set to the bytes that are really read, which is all GDI reads of them.
    InfoHeader header;
    uint32_t tableEntries = 0;     // entries of the header block: the masks, then the colours
    uint32_t maskOffset = 0;       // where the three BI_BITFIELDS masks are in the file
    uint32_t maskEntries = 0;      // 3 for BI_BITFIELDS, else 0
    uint32_t colorOffset = 0;      // where the colour table is in the file
    uint32_t colorEntries = 0;     // colour entries to read
    uint32_t pixelOffset = 0;      // bfOffBits
    uint32_t pixelBytesToRead = 0; // what the file really holds of them
    uint32_t pixelBlockBytes = 0;  // what GDI may read: the block is this large
};

enum class Verdict {
    Ok,
    Unsupported, // not a picture the reader takes: nothing is decoded
    TooLarge,    // beyond the picture limits: refused as a damaged picture
};

// From the first 54 bytes of the file (fewer: Unsupported) and the file's real size.
Verdict MakePlan(const uint8_t* first, size_t count, uint64_t fileSize, Plan& plan);

} // namespace bmp

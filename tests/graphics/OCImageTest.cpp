/*
 * Checks the memory layout of OCImage and OCDibImage: row pitch, bottom-up row order, header and
 * colour table, and the GDI objects an OCDibImage holds. Create sets up the blocks and pointers
 * that the other members read, and a second Create or a Release must give up the earlier GDI
 * objects.
 */
#include "graphics/OCImage.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(OCImage, PitchAndPixelAddress)
{
    struct {
        int width;
        int bitCount;
        // Bytes per row, rounded up to a multiple of 4: 101 pixels at 24 bits are 303 bytes and
        // become 304.
        int pitch;
    } cases[] = {{101, 24, 304}, {3, 8, 4}, {1, 24, 4}, {4, 8, 4}, {5, 8, 8}, {640, 24, 1920}};
    for (const auto& c : cases) {
        OCImage image;
        image.Create(c.width, 2, c.bitCount);
        EXPECT_EQ(image.pitch, c.pitch) << c.width << "x" << c.bitCount;
        EXPECT_EQ(image.UpdatePitch(), c.pitch);
    }
    OCImage image;
    image.Create(5, 10, 24);
    // The bottom row comes first in memory, so y = 0 of 10 rows lies 9 pitches behind the start
    // and y = 9 at the start.
    EXPECT_EQ(image.PixelAddress(0, 0), image.bits + 9 * image.pitch);
    EXPECT_EQ(image.PixelAddress(0, 9), image.bits);
    EXPECT_EQ(image.PixelAddress(2, 9), image.bits + 6);
}

TEST(OCImage, EmptyImagesAndHeightZero)
{
    OCDibImage empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);
    EXPECT_EQ(empty.GetBitCount(), 0);
    EXPECT_EQ(empty.pitch, 0);

    OCImage flat;
    flat.Create(10, 0, 24);
    ASSERT_NE(flat.header, nullptr);
    EXPECT_EQ(flat.header->biSize, 40u);
    EXPECT_EQ(flat.header->biWidth, 10);
    EXPECT_EQ(flat.pixelBlock.GetData(), nullptr);
    // 40 bytes of header and 256 * 4 of colour table: Create makes room for the table even at 24
    // bits.
    EXPECT_EQ(flat.headerBlock.GetSize(), 1064u);
}

TEST(OCImage, ColourTables)
{
    OCImage plain;
    plain.Create(4, 4, 8);
    const RGBQUAD black = {0, 0, 0, 0}, white = {255, 255, 255, 0};
    EXPECT_EQ(std::memcmp(&plain.colors[0], &black, 4), 0);
    EXPECT_EQ(std::memcmp(&plain.colors[255], &white, 4), 0);
    EXPECT_EQ(plain.colors[1].rgbRed, 0);

    OCDibImage dib;
    dib.Create(4, 4, 8);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(dib.colors[i].rgbRed | dib.colors[i].rgbGreen | dib.colors[i].rgbBlue, 0);
    // The table must follow the header directly, as GDI expects in a BITMAPINFO.
    EXPECT_EQ(reinterpret_cast<BYTE*>(dib.colors), reinterpret_cast<BYTE*>(dib.header) + 40);
}

TEST(OCDibImage, OneDeviceContextAndSectionAfterTwoCreates)
{
    OCDibImage image;
    image.Create(8, 8, 24);
    HDC firstDC = image.GetMemoryDC();
    HBITMAP firstSection = image.GetSection();
    ASSERT_EQ(GetObjectType(firstDC), static_cast<DWORD>(OBJ_MEMDC));
    image.Create(16, 4, 24);
    // GetObjectType returns 0 for a handle that is no longer valid.
    EXPECT_EQ(GetObjectType(firstSection), 0u) << "the first section was not deleted";
    EXPECT_EQ(GetObjectType(image.GetMemoryDC()), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetCurrentObject(image.GetMemoryDC(), OBJ_BITMAP), image.GetSection());
    DIBSECTION section = {};
    ASSERT_EQ(GetObjectA(image.GetSection(), sizeof(section), &section),
              static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, 16);
    EXPECT_EQ(section.dsBm.bmHeight, 4);
    // The image's pixel pointer must lead into the memory of the new section, otherwise writes
    // would miss what GDI draws.
    EXPECT_EQ(section.dsBm.bmBits, image.bits);
    // The second Create may end up with the same DC handle; the old one has to be gone only if the
    // handle differs.
    if (firstDC != image.GetMemoryDC()) {
        EXPECT_EQ(GetObjectType(firstDC), 0u) << "the first memory DC was not deleted";
    }
    image.Release();
    EXPECT_EQ(image.GetMemoryDC(), nullptr);
    EXPECT_EQ(image.bits, nullptr);
}

TEST(OCImage, ColorCountOfHeaderKinds)
{
    struct {
        DWORD size;
        WORD bitCount;
        DWORD compression;
        DWORD clrUsed;
        DWORD count;
    } cases[] = {{40, 8, BI_RGB, 0, 256},      {40, 8, BI_RGB, 16, 16}, {40, 24, BI_RGB, 0, 0},
                 {40, 16, BI_BITFIELDS, 4, 3}, {40, 4, BI_RGB, 0, 16},  {40, 1, BI_RGB, 0, 2},
                 {12, 8, BI_RGB, 7, 256}}; // too short to reach biClrUsed
    // With biClrUsed 0 the count is 2 to the power of the bit depth, up to 8 bits. BI_BITFIELDS
    // gives its 3 colour masks whatever biClrUsed says, here 4. The 12-byte header ignores the 7
    // and gives 256.
    for (const auto& c : cases) {
        BITMAPINFOHEADER h = {};
        h.biSize = c.size;
        h.biBitCount = c.bitCount;
        h.biCompression = c.compression;
        h.biClrUsed = c.clrUsed;
        EXPECT_EQ(ColorCount(&h), c.count) << c.bitCount << " " << c.clrUsed;
    }
}

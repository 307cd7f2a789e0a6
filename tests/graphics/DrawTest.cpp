/*
 * Draws images onto a small canvas and reads single pixels back. Image bytes are B, G, R while the
 * canvas reports 0xRRGGBB, so 0x11, 0x22, 0x33 reads as 0x332211. A pixel that was not drawn on
 * keeps the canvas's fill, 0xABCDEF.
 */
#include "graphics/OCImage.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(Draw, TwentyFourBitPictureAtTheOrigin)
{
    OCDibImage image;
    image.Create(3, 2, 24);
    BYTE* top = image.PixelAddress(0, 0);
    top[0] = 0x11, top[1] = 0x22, top[2] = 0x33; // B, G, R of (0, 0)
    BYTE* bottomRight = image.PixelAddress(2, 1);
    bottomRight[0] = 0x44, bottomRight[1] = 0x55, bottomRight[2] = 0x66;
    DibCanvas canvas(5, 4);
    image.Draw(canvas.dc);
    EXPECT_EQ(canvas.At(0, 0), 0x332211u);
    EXPECT_EQ(canvas.At(2, 1), 0x665544u);
    EXPECT_EQ(canvas.At(3, 0), 0xABCDEFu); // outside the picture: untouched
    EXPECT_EQ(canvas.At(0, 2), 0xABCDEFu);
}

TEST(Draw, EightBitPictureThroughItsPalette)
{
    OCDibImage image;
    image.Create(2, 2, 8);
    image.colors[7] = {0x10, 0x20, 0x30, 0};
    image.colors[200] = {0x90, 0xA0, 0xB0, 0};
    // Zero stands for the full 256 colours at 8 bits, so entry 200 below is valid.
    image.header->biClrUsed = 0;
    *image.PixelAddress(0, 0) = 7;
    *image.PixelAddress(1, 1) = 200;
    DibCanvas canvas(2, 2);
    image.Draw(canvas.dc);
    EXPECT_EQ(canvas.At(0, 0), 0x302010u);
    EXPECT_EQ(canvas.At(1, 1), 0xB0A090u);
}

TEST(Draw, ClippedAtTheEdgeAndNothingForAnEmptyImage)
{
    OCDibImage big;
    big.Create(50, 50, 24);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            BYTE* p = big.PixelAddress(x, y);
            // Each pixel carries its own position, so a shifted or flipped picture shows: (3, 2)
            // reads as 0x010203.
            p[0] = static_cast<BYTE>(x), p[1] = static_cast<BYTE>(y), p[2] = 1;
        }
    }
    DibCanvas canvas(4, 4);
    big.Draw(canvas.dc);
    EXPECT_EQ(canvas.At(3, 2), 0x010203u);

    OCDibImage empty;
    DibCanvas untouched(4, 4);
    // No Create came before, so Draw has to cope with an image without header and pixels.
    empty.Draw(untouched.dc);
    EXPECT_EQ(untouched.At(0, 0), 0xABCDEFu);
}

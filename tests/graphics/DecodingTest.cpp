/*
 * Feeds small pictures, built in memory by the fixtures, to OCDibImage::Load and checks the size,
 * depth, pixel bytes and alpha that result. The first test walks the table from Cases() and loads
 * each picture twice, as a loose file and as a pak entry, with Snapshot turning both images into
 * plain values that can be compared. The other tests cover palette entries past the file's own,
 * pictures that leave the previous one in place, PNGs that raise an exception, damaged BMPs and
 * the size limits. Where files go by bare names, the temporary folder must be the current
 * directory before they are written or loaded.
 */
#include "base/OCException.h"
#include "core/PictureCodec.h"
#include "graphics/OCImage.h"

#include "PakFixtures.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <png.h>

namespace {

// What a decoded image holds, top row first, for comparing two loads.
struct Decoded {
    int width = 0, height = 0, bitCount = 0;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> colors; // 256 entries of 4 bytes for 8-bit images
    // The palette is part of the comparison, since two 8-bit pictures with equal indices can still
    // show different colours. Alpha is not held here and has to be compared separately.
    bool operator==(const Decoded& o) const
    {
        return width == o.width && height == o.height && bitCount == o.bitCount && rows == o.rows &&
               colors == o.colors;
    }
};

Decoded Snapshot(const OCImage& image)
{
    Decoded d;
    d.width = image.GetWidth();
    d.height = image.GetHeight();
    d.bitCount = image.GetBitCount();
    // The height is taken without its sign because a DIB can mark top-down rows with a negative
    // height.
    for (int r = 0; r < std::abs(d.height); ++r) {
        const uint8_t* p = image.PixelAddress(0, r);
        // Only the bytes of real pixels are copied, not the padding that fills a DIB row to four
        // bytes: 3 pixels at 24 bits give 9 bytes of a 12-byte row. Differing padding therefore
        // can't make two equal pictures unequal.
        d.rows.emplace_back(p, p + d.width * d.bitCount / 8);
    }
    if (d.bitCount == 8 && image.colors) {
        const uint8_t* c = reinterpret_cast<const uint8_t*>(image.colors);
        d.colors.assign(c, c + 4 * ColorCount(image.header));
    }
    return d;
}

// Cuts one pixel out of its row: at 24 bits x = 1 gives bytes 3 to 5, at 8 bits just byte 1.
// Nothing is checked, so x and y must lie inside the picture.
std::vector<uint8_t> Pixel(const Decoded& d, int x, int y)
{
    const int bytes = d.bitCount / 8;
    return std::vector<uint8_t>(d.rows[y].begin() + x * bytes, d.rows[y].begin() + (x + 1) * bytes);
}

struct PictureCase {
    const char* what;
    // The complete encoded picture, written to disk as it stands.
    std::string file;
    int bitCount;
    int width, height;
    // (x, y) and the bytes expected there: B, G, R, or one palette index
    std::vector<std::tuple<int, int, std::vector<uint8_t>>> pixels;
    // Largest difference accepted for each byte; 0 demands exact values. The JPEG cases and the
    // gamma case need some room for loss and rounding.
    int tolerance = 0;
    // Each pixel's alpha, top row first, for a see-through picture; empty: opaque.
    std::vector<uint8_t> alpha = {};
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    return std::vector<uint8_t>(values.begin(), values.end());
}

std::vector<PictureCase> Cases()
{
    std::vector<PictureCase> cases;
    {
        PngFixture f; // RGB: red, green / blue, (10,20,30)
        // PNG stores red first and a DIB blue first, so the last pixel 10, 20, 30 is expected as
        // 30, 20, 10.
        f.rows = Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30});
        cases.push_back({"PNG RGB",
                         MakePng(f),
                         24,
                         2,
                         2,
                         {{0, 0, Bytes({0, 0, 255})},
                          {1, 0, Bytes({0, 255, 0})},
                          {0, 1, Bytes({255, 0, 0})},
                          {1, 1, Bytes({30, 20, 10})}}});
    }
    {
        PngFixture f;
        f.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        // Pixels with alpha 0 must keep their colours: the first is expected as 3, 2, 1, neither
        // blacked out nor blended. Alpha goes to its own array, so the picture stays at 24 bits.
        f.rows = Bytes({1, 2, 3, 0, 4, 5, 6, 255, 7, 8, 9, 128, 10, 11, 12, 0});
        cases.push_back({"PNG RGBA, alpha beside the colours",
                         MakePng(f),
                         24,
                         2,
                         2,
                         {{0, 0, Bytes({3, 2, 1})}, {1, 1, Bytes({12, 11, 10})}},
                         0,
                         Bytes({0, 255, 128, 0})});
    }
    {
        PngFixture f; // every pixel opaque: no alpha kept, drawn as an opaque picture
        f.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        f.rows = Bytes({1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255});
        cases.push_back({"PNG RGBA, all opaque", MakePng(f), 24, 2, 2, {{0, 0, Bytes({3, 2, 1})}}});
    }
    {
        PngFixture f;
        f.colorType = PNG_COLOR_TYPE_PALETTE;
        for (int i = 0; i < 16; ++i)
            f.paletteRgb.insert(f.paletteRgb.end(),
                                {uint8_t(i * 16), uint8_t(i), uint8_t(255 - i)});
        // The pixels stay palette indices. Of 0, 5, 15 and 9 only index 0 falls among the clear
        // entries, which gives the alpha row 0, 255, 255, 255.
        f.rows = Bytes({0, 5, 15, 9});
        f.transparency = Bytes({0, 0, 0}); // entries 0 .. 2 clear, the rest opaque
        cases.push_back({"PNG palette, 16 entries",
                         MakePng(f),
                         8,
                         2,
                         2,
                         {{0, 0, Bytes({0})}, {1, 0, Bytes({5})}, {0, 1, Bytes({15})}},
                         0,
                         Bytes({0, 255, 255, 255})});
    }
    {
        PngFixture f;
        f.colorType = PNG_COLOR_TYPE_GRAY;
        // Gray has no palette here: each sample is repeated for blue, green and red, so 77 becomes
        // 77, 77, 77.
        f.rows = Bytes({0, 77, 200, 255});
        cases.push_back({"PNG gray",
                         MakePng(f),
                         24,
                         2,
                         2,
                         {{1, 0, Bytes({77, 77, 77})}, {0, 1, Bytes({200, 200, 200})}}});
    }
    {
        PngFixture f;
        f.depth = 16;
        // Samples are big-endian, so 0x1234 must give 0x12. The last sample, 0x01FF, tells cutting
        // from rounding: its high byte is 0x01, while scaling to 8 bits with rounding would give
        // 2.
        f.rows = Bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0,    0,    0,    0,    0,    0,
                        0,    0,    0,    0,    0,    0,    0xFF, 0xFF, 0x80, 0x01, 0x01, 0xFF});
        cases.push_back({"PNG 16-bit RGB, high bytes",
                         MakePng(f),
                         24,
                         2,
                         2,
                         {{0, 0, Bytes({0x9A, 0x56, 0x12})}, {1, 1, Bytes({0x01, 0x80, 0xFF})}}});
    }
    {
        PngFixture f;
        f.colorType = PNG_COLOR_TYPE_GRAY;
        // 64 / 255 is about 0.251; raised to 1 / 2.2 it is about 0.533, and times 255 that is 136.
        f.rows = Bytes({64, 64, 64, 64});
        f.gamma = 1.0; // linear file: corrected for a display gamma of 2.2
        cases.push_back(
            {"PNG gray with gAMA", MakePng(f), 24, 2, 2, {{0, 0, Bytes({136, 136, 136})}}, 1});
    }
    {
        PngFixture f;
        f.rows = Bytes({9, 8, 7, 9, 8, 7, 9, 8, 7, 1, 1, 1});
        // For RGB the transparency names one colour. The three pixels that match it get alpha 0
        // and keep their colour; the fourth stays opaque.
        f.transparency = Bytes({9, 8, 7});
        cases.push_back({"PNG RGB with tRNS",
                         MakePng(f),
                         24,
                         2,
                         2,
                         {{0, 0, Bytes({7, 8, 9})}},
                         0,
                         Bytes({0, 0, 0, 255})});
    }
    {
        PngFixture f; // 4-bit palette: 3 pixels a row
        f.width = 3;
        f.colorType = PNG_COLOR_TYPE_PALETTE;
        f.depth = 4;
        for (int i = 0; i < 4; ++i)
            f.paletteRgb.insert(f.paletteRgb.end(), {uint8_t(i * 60), 0, 0});
        // Two pixels share a byte, high half first, and each row starts on a new byte: 0x12 0x30
        // is 1, 2, 3 and an unused half, 0x21 0x00 is 2, 1, 0. Loading must spread them to one
        // byte each.
        f.rows = Bytes({0x12, 0x30, 0x21, 0x00});
        cases.push_back({"PNG 4-bit palette",
                         MakePng(f),
                         8,
                         3,
                         2,
                         {{0, 0, Bytes({1})},
                          {1, 0, Bytes({2})},
                          {2, 0, Bytes({3})},
                          {0, 1, Bytes({2})},
                          {1, 1, Bytes({1})}}});
    }
    {
        PngFixture f;
        f.width = 9;
        f.colorType = PNG_COLOR_TYPE_PALETTE;
        f.depth = 1;
        f.paletteRgb = Bytes({0, 0, 0, 255, 255, 255});
        // Nine pixels need a second byte in each row, and its top bit is pixel 8. 0x80 0x80 sets
        // pixels 0 and 8; 0x7F clears pixel 0 and sets 1 to 7.
        f.rows = Bytes({0x80, 0x80, 0x7F, 0x00});
        cases.push_back(
            {"PNG 1-bit palette",
             MakePng(f),
             8,
             9,
             2,
             {{0, 0, Bytes({1})}, {8, 0, Bytes({1})}, {0, 1, Bytes({0})}, {1, 1, Bytes({1})}}});
    }
    {
        PngFixture f;
        f.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        // Pairs of gray and alpha: the gray is widened to three bytes and the second value of each
        // pair moves to the alpha array.
        f.rows = Bytes({10, 255, 20, 0, 30, 128, 40, 255});
        cases.push_back({"PNG gray with alpha",
                         MakePng(f),
                         24,
                         2,
                         2,
                         {{0, 0, Bytes({10, 10, 10})},
                          {1, 0, Bytes({20, 20, 20})},
                          {1, 1, Bytes({40, 40, 40})}},
                         0,
                         Bytes({255, 0, 128, 255})});
    }
    {
        PngFixture f;
        f.colorType = PNG_COLOR_TYPE_GRAY;
        f.depth = 2;
        f.width = 4;
        f.rows = Bytes({0x1B, 0xE4}); // 0,1,2,3 / 3,2,1,0
        // The transparent value is given in the file's own 2-bit units, before the samples are
        // stretched by 85 to 0, 85, 170 and 255. It must hit pixel 1 of the first row and pixel 2
        // of the second; compared after stretching it would match nothing.
        f.transparency = Bytes({1});
        cases.push_back({"PNG 2-bit gray with tRNS",
                         MakePng(f),
                         24,
                         4,
                         2,
                         {{1, 0, Bytes({85, 85, 85})},
                          {3, 0, Bytes({255, 255, 255})},
                          {1, 1, Bytes({170, 170, 170})}},
                         0,
                         Bytes({255, 0, 255, 255, 255, 255, 0, 255})});
    }
    {
        BmpFixture f; // bottom-up rows: the bottom row first
        f.bitCount = 8;
        f.colorsBgra.assign(256 * 4, 0);
        // Makes the red byte of entry 7 nonzero, so the palette comparison between the two loads
        // has something to find.
        f.colorsBgra[4 * 7 + 2] = 200;
        // Rows are filled up to four bytes, so each holds two indices and two zeros. The second
        // stored row, 7 and 3, is the top one.
        f.pixels = Bytes({1, 2, 0, 0, 7, 3, 0, 0});
        cases.push_back({"BMP 8-bit",
                         MakeBmp(f),
                         8,
                         2,
                         2,
                         {{0, 0, Bytes({7})}, {1, 0, Bytes({3})}, {1, 1, Bytes({2})}}});
    }
    {
        BmpFixture f;
        // Six bytes of pixels and two of padding a row. BMP already stores blue first, so the
        // bytes are expected in file order.
        f.pixels = Bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
        cases.push_back({"BMP 24-bit",
                         MakeBmp(f),
                         24,
                         2,
                         2,
                         {{0, 0, Bytes({7, 8, 9})}, {1, 1, Bytes({4, 5, 6})}}});
    }
    {
        BmpFixture f; // V5 header: read by its first 40 bytes, colours behind all 124
        f.headerSize = 124;
        f.bitCount = 8;
        f.clrUsed = 2;
        // Just two colours, matching clrUsed. A reader that looked for them right behind the first
        // 40 header bytes would take header fields for colours and misplace what follows.
        f.colorsBgra = Bytes({0, 0, 0, 0, 50, 60, 70, 0});
        f.pixels = Bytes({1, 0, 0, 0, 0, 1, 0, 0});
        cases.push_back({"BMP with a V5 header",
                         MakeBmp(f),
                         8,
                         2,
                         2,
                         {{0, 0, Bytes({0})}, {1, 0, Bytes({1})}, {0, 1, Bytes({1})}}});
    }
    {
        // A single flat colour keeps the JPEG loss small enough for a narrow tolerance, even in
        // the corners.
        std::vector<uint8_t> rgb;
        for (int i = 0; i < 16 * 16; ++i)
            rgb.insert(rgb.end(), {200, 40, 10});
        cases.push_back({"JPEG RGB",
                         MakeJpeg(16, 16, 3, rgb),
                         24,
                         16,
                         16,
                         {{0, 0, Bytes({10, 40, 200})}, {15, 15, Bytes({10, 40, 200})}},
                         4});
    }
    {
        std::vector<uint8_t> gray(16 * 8, 90);
        cases.push_back(
            {"JPEG gray", MakeJpeg(16, 8, 1, gray), 24, 16, 8, {{3, 3, Bytes({90, 90, 90})}}, 2});
    }
    return cases;
}

} // namespace

TEST(Decoding, PicturesFromLooseFilesAndCompressedEntries)
{
    // The order of these two matters: locals are destroyed in reverse, so the current directory
    // guard goes first, and Windows does not delete a folder that is still a process's current
    // directory.
    ScopedTempFolder folder("pictures");
    ScopedCurrentDirectory current(folder.Path());
    for (const PictureCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // BMP and JPEG cases get the .png name too, so they load correctly only if the format is
        // recognised from the content.
        WriteWholeFile("loose.png", c.file);
        // No loose file is called packed.png, so loading that name has to reach into the pak.
        WritePak("pictures.pak", {{"packed.png", c.file, true}}, 2, true);

        OCDibImage loose;
        EXPECT_NE(loose.Load("loose.png"), 0);
        const Decoded d = Snapshot(loose);
        EXPECT_EQ(d.bitCount, c.bitCount);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        // The checks above don't stop the test, and Pixel would index past the rows of a picture
        // that is too short. Skipping just this case lets the others still run.
        if (d.rows.size() != static_cast<size_t>(c.height))
            continue;
        for (const auto& [x, y, expected] : c.pixels) {
            const std::vector<uint8_t> got = Pixel(d, x, y);
            // Has to stop the test, as the loop below reads expected at every index of got.
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], expected[i], c.tolerance) << "pixel " << x << "," << y;
        }

        // An empty expected list also checks that no alpha is kept for an opaque picture.
        EXPECT_EQ(loose.alpha, c.alpha);

        OCDibImage packed;
        EXPECT_NE(packed.Load("packed.png"), 0);
        EXPECT_TRUE(Snapshot(packed) == d) << "the compressed entry decodes differently";
        EXPECT_EQ(packed.alpha, loose.alpha);
    }
}

TEST(Decoding, PaletteEntriesBehindThePngPaletteStayZero)
{
    ScopedTempFolder folder("palette");
    PngFixture f;
    f.colorType = PNG_COLOR_TYPE_PALETTE;
    // Every channel of the 16 entries is nonzero and differs from its neighbours, so a swapped
    // channel shows: entry 15 is 16, 17, 18.
    for (int i = 0; i < 16; ++i)
        f.paletteRgb.insert(f.paletteRgb.end(), {uint8_t(1 + i), uint8_t(2 + i), uint8_t(3 + i)});
    f.rows = {0, 1, 2, 3};
    WriteWholeFile(folder / "p.png", MakePng(f));
    OCDibImage image;
    image.Load((folder / "p.png").c_str());
    ASSERT_EQ(image.GetBitCount(), 8);
    EXPECT_EQ(image.colors[15].rgbRed, 16);
    EXPECT_EQ(image.colors[15].rgbGreen, 17);
    EXPECT_EQ(image.colors[15].rgbBlue, 18);
    // The OR is zero only if all three channels are, so one check covers the entry.
    for (int i = 16; i < 256; ++i)
        EXPECT_EQ(image.colors[i].rgbRed | image.colors[i].rgbGreen | image.colors[i].rgbBlue, 0);
}

TEST(Decoding, SignatureRules)
{
    ScopedTempFolder folder("signatures");
    ScopedCurrentDirectory current(folder.Path());
    BmpFixture bmp;
    bmp.pixels.assign(16, 9);
    WriteWholeFile("bmp.png", MakeBmp(bmp));
    std::vector<uint8_t> rgb(8 * 8 * 3, 100);
    WriteWholeFile("nojfif.jpg", MakeJpeg(8, 8, 3, rgb, false));
    std::string broken = MakeJpeg(8, 8, 3, rgb);
    // The start marker and a JFIF segment without a thumbnail take 2 + 18 = 20 bytes. Keeping
    // those leaves a file that still looks like a JPEG but fails once it is decoded.
    broken.replace(20, broken.size() - 20, std::string(200, '\x01'));
    WriteWholeFile("broken.jpg", broken);
    WriteWholeFile("cmyk.jpg", MakeJpeg(8, 8, 4, std::vector<uint8_t>(8 * 8 * 4, 30), true));
    // The eight signature bytes of a PNG with nothing behind them.
    WriteWholeFile("short.png", std::string("\x89PNG\r\n\x1a\n", 8));

    OCDibImage image;
    // The rest of the test relies on this picture, 24 bits deep and 2 pixels wide, being in the
    // image, so a failure ends it here.
    ASSERT_NE(image.Load("bmp.png"), 0);
    EXPECT_EQ(image.GetBitCount(), 24);
    EXPECT_EQ(image.GetSection(), nullptr); // BMP pictures stay in their blocks
    EXPECT_EQ(image.headerBlock.GetSize(), 40u);

    // Each of these leaves the previous picture in place.
    for (const char* name : {"nojfif.jpg", "broken.jpg", "cmyk.jpg", "short.png"}) {
        // Load returns nonzero for these as well, so its result does not tell whether the picture
        // was replaced. The depth, width and section are what show that the old one is still
        // there.
        EXPECT_NE(image.Load(name), 0) << name;
        EXPECT_EQ(image.GetBitCount(), 24) << name;
        EXPECT_EQ(image.GetWidth(), 2) << name;
        EXPECT_EQ(image.GetSection(), nullptr) << name;
    }
}

TEST(Decoding, BrokenPngsRaiseTheirText)
{
    ScopedTempFolder folder("broken");
    ScopedCurrentDirectory current(folder.Path());
    PngFixture f;
    f.width = f.height = 16;
    f.rows.assign(16 * 16 * 3, 7);
    f.interlace = true;
    WriteWholeFile("interlaced.png", MakePng(f));
    f.interlace = false;
    const std::string good = MakePng(f);
    WriteWholeFile("truncated.png", good.substr(0, good.size() / 2));
    std::string crc = good;
    // The signature and IHDR end at byte 33, and the next chunk has its length in bytes 33 to 36
    // and its type in 37 to 40. This flips one bit in the type, which the chunk's checksum also
    // covers.
    crc[40] ^= 0x40;
    WriteWholeFile("damaged.png", crc);

    OCDibImage image;
    try {
        image.Load("interlaced.png");
        FAIL() << "no exception";
    } catch (const OCErrorException& e) {
        EXPECT_STREQ(e.message.GetText(),
                     "ＣＧファイルフォーマット : PNG: サポートされていないフォーマットです。\n");
    }
    // Only the fixed beginning and the closing line break are checked for these two, not the words
    // between. ADD_FAILURE, unlike FAIL, lets the second file be tried when the first raises
    // nothing.
    for (const char* name : {"truncated.png", "damaged.png"}) {
        try {
            image.Load(name);
            ADD_FAILURE() << "no exception for " << name;
        } catch (const OCErrorException& e) {
            const std::string text = e.message.GetText();
            EXPECT_EQ(text.rfind("ＣＧファイルフォーマット : ", 0), 0u) << text;
            EXPECT_EQ(text.back(), '\n');
        }
    }
}

TEST(Decoding, DamagedBmpsNeverReachPastTheirPixels)
{
    ScopedTempFolder folder("bmp");
    ScopedCurrentDirectory current(folder.Path());
    BmpFixture shortPixels;
    shortPixels.width = 64;
    shortPixels.height = 64;
    shortPixels.pixels.assign(100, 0x33); // far fewer than 64 rows of 192 bytes
    WriteWholeFile("short.bmp", MakeBmp(shortPixels));
    BmpFixture core;
    // A 12-byte header is the old core form, shorter than the 40 bytes of the usual one.
    core.headerSize = 12;
    core.pixels.assign(16, 1);
    WriteWholeFile("core.bmp", MakeBmp(core));
    BmpFixture lying;
    lying.bitCount = 8;
    // At four bytes a colour this count comes to 2 to the 32nd, which wraps to 0 in 32 bits, so a
    // size check done after such a multiplication would be fooled.
    lying.clrUsed = 0x40000000;
    lying.pixels.assign(8, 1);
    WriteWholeFile("colors.bmp", MakeBmp(lying));

    OCDibImage image;
    image.Load("short.bmp");
    ASSERT_EQ(image.GetWidth(), 64);
    // The block must cover all 64 rows whatever the file supplied, as drawing reads that many.
    EXPECT_GE(image.pixelBlock.GetSize(), static_cast<DWORD>(image.pitch * 64));
    // Rows are stored bottom first, so the 100 bytes present land in the last row, and the top
    // row, which the file lacks, must read as zeros.
    EXPECT_EQ(image.PixelAddress(0, 63)[0], 0x33);
    EXPECT_EQ(image.PixelAddress(0, 0)[0], 0);

    // A fresh image, because a refused picture leaves the earlier one in place; here width 0
    // proves that nothing was taken.
    OCDibImage other;
    other.Load("core.bmp");
    EXPECT_EQ(other.GetWidth(), 0);
    other.Load("colors.bmp");
    EXPECT_EQ(other.GetWidth(), 0);
}

TEST(Decoding, PictureLimitsAtTheirBoundaries)
{
    // 16384 pixels wide and high, 64 MiB of pixels: at the limit a picture is taken, one pixel
    // or one row more is refused.
    const struct {
        int64_t width, height;
        int bitCount;
        bool taken;
    } sizes[] = {
        {16384, 1, 24, true},    {16385, 1, 24, false},    {1, 16384, 24, true},
        {1, 16385, 24, false},   {16384, 1024, 32, true},  {16384, 1025, 32, false},
        {16384, 1365, 24, true}, {16384, 1366, 24, false}, {0, 0, 24, true},
        {-1, 1, 24, false},
    };
    // At 32 bits 16384 x 1024 is exactly 67108864 bytes. At 24 bits a row takes 49152, so 1365
    // rows make 67092480 and fit, while 1366 make 67141632 and don't. An empty picture is
    // accepted, a negative width is not.
    for (const auto& s : sizes) {
        uint32_t bytes = 0;
        EXPECT_EQ(picture::PixelBlockBytes(s.width, s.height, s.bitCount, bytes), s.taken)
            << s.width << " x " << s.height << " at " << s.bitCount;
    }
    uint32_t bytes = 0;
    ASSERT_TRUE(picture::PixelBlockBytes(16384, 1024, 32, bytes));
    EXPECT_EQ(bytes, 64u << 20);

    // A PNG one pixel too wide is refused with the words the README promises; at the limit it
    // loads.
    ScopedTempFolder folder("limits");
    ScopedCurrentDirectory current(folder.Path());
    for (const int width : {16384, 16385}) {
        PngFixture f;
        f.width = width;
        f.height = 1;
        // One row of three bytes a pixel is about 48 KiB, far below the byte limit, so only the
        // width can cause the refusal.
        f.rows.assign(static_cast<size_t>(width) * 3, 9);
        WriteWholeFile("wide.png", MakePng(f));
        OCDibImage image;
        if (width == 16384) {
            image.Load("wide.png");
            EXPECT_EQ(image.GetWidth(), 16384);
            continue;
        }
        try {
            image.Load("wide.png");
            ADD_FAILURE() << "a picture 16385 pixels wide was taken";
        } catch (const OCErrorException& e) {
            EXPECT_STREQ(e.message.GetText(), "ＣＧファイルフォーマット : picture too large\n");
        }
    }
}

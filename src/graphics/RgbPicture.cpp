/*
 * Turns a picture file held in memory into top-down RGB pixels, and writes such pixels out as PNG.
 * DecodePicture chooses the route by signature: PNG and JPEG go through the shared readers, with
 * MemorySource feeding the bytes and RgbTarget collecting the rows, while BMP data is parsed here
 * directly. RgbTarget keeps the rows in the readers' layout and converts them when Picture is
 * called after the read.
 */
#include "RgbPicture.h"

#include "PictureCodec.h"

#include <cstring>
#include <png.h>
#include <stdexcept>

namespace picture {

namespace {

// Keeps a reference to the bytes, so the string must outlive the source.
class MemorySource : public Source {
public:
    explicit MemorySource(const std::string& bytes, size_t at) : bytes(bytes), at(at) {}
    size_t Read(void* destination, size_t count) override
    {
        // Testing the position first keeps the unsigned subtraction from wrapping. With 100 bytes
        // and the position at 96, a request for 10 returns 4 and the next one 0.
        const size_t n = at < bytes.size() ? std::min(count, bytes.size() - at) : 0;
        std::memcpy(destination, bytes.data() + at, n);
        at += n;
        return n;
    }

private:
    const std::string& bytes;
    size_t at;
};

// Collects rows as the menu's image would hold them, then turns them into RGB.
class RgbTarget : public Target {
public:
    bool Begin(int width, int height, int bitCount, const uint8_t* paletteRgb,
               int paletteEntries) override
    {
        w = width;
        h = height;
        bits = bitCount;
        // Sized for all 256 indices and zeroed, so an index beyond the file's palette gives black
        // instead of reading outside the table.
        palette.assign(256 * 3, 0);
        if (paletteRgb)
            std::memcpy(palette.data(), paletteRgb, 3 * paletteEntries);
        // Rows are stored without padding, and Row uses the same stride. The zero fill leaves rows
        // that a broken JPEG never delivered black.
        rows.assign(static_cast<size_t>(width) * height * (bitCount / 8), 0);
        return true;
    }
    uint8_t* Row(int row) override { return rows.data() + static_cast<size_t>(row) * w * (bits / 8); }

    // Without a preceding Begin the size is 0 by 0 and rgb stays empty, while format is still set.
    RgbPicture Picture(const char* format) const
    {
        RgbPicture p;
        p.width = w;
        p.height = h;
        p.format = format;
        p.rgb.resize(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
            if (bits == 8) {
                std::memcpy(&p.rgb[3 * i], &palette[3 * rows[i]], 3);
            } else {
                // The stored order is blue, green, red, so the outer two bytes change places.
                p.rgb[3 * i] = rows[3 * i + 2];
                p.rgb[3 * i + 1] = rows[3 * i + 1];
                p.rgb[3 * i + 2] = rows[3 * i];
            }
        }
        return p;
    }

private:
    int w = 0, h = 0, bits = 24;
    std::vector<uint8_t> palette, rows;
};

// Reads four bytes, lowest first: 00 01 00 00 gives 256. Past the end it gives 0, so a BMP header
// cut off before its height is refused by DecodeBmp's checks on header size, width and height.
uint32_t U32(const std::string& b, size_t at)
{
    if (at + 4 > b.size())
        return 0;
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
           static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The BMP pictures the menu draws: uncompressed 8 and 24 bits, bottom-up or top-down.
RgbPicture DecodeBmp(const std::string& b)
{
    RgbPicture p;
    const uint32_t headerSize = U32(b, 14);
    const int32_t width = static_cast<int32_t>(U32(b, 18));
    const int32_t height = static_cast<int32_t>(U32(b, 22));
    const int bitCount = b.size() > 29 ? static_cast<uint8_t>(b[28]) : 0;
    const uint32_t compression = U32(b, 30);
    const uint32_t offBits = U32(b, 10);
    if (headerSize < 40 || width <= 0 || height == 0 || compression != 0 ||
        (bitCount != 8 && bitCount != 24))
        return p;
    const int rows = height < 0 ? -height : height;
    // BMP rows are padded to four bytes: 5 pixels at 24 bits make (120 + 31) / 32 * 4 = 16 bytes
    // for 15 bytes of pixels.
    const size_t pitch = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    if (offBits + pitch * rows > b.size())
        return p;
    p.width = width;
    p.height = rows;
    p.format = "BMP";
    p.rgb.resize(static_cast<size_t>(width) * rows * 3);
    // The colour table follows the 14-byte file header and the info header, with four bytes per
    // entry, blue first.
    const size_t colors = 14 + headerSize;
    for (int y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first: of 10 rows, picture row 0 is
        // stored row 9. With a negative height both orders agree.
        const size_t stored = height > 0 ? rows - 1 - y : y;
        const uint8_t* row = reinterpret_cast<const uint8_t*>(b.data()) + offBits + stored * pitch;
        for (int x = 0; x < width; ++x) {
            uint8_t* out = &p.rgb[(static_cast<size_t>(y) * width + x) * 3];
            const uint8_t* bgr = bitCount == 24 ? row + 3 * x
                                                : reinterpret_cast<const uint8_t*>(b.data()) +
                                                      colors + 4 * row[x];
            // An index whose table entry runs past the end of the file leaves the pixel black, as
            // resize zeroed it.
            if (bitCount == 8 && colors + 4 * row[x] + 3 > b.size())
                continue;
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    }
    return p;
}

void WriteToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

} // namespace

RgbPicture DecodePicture(const std::string& bytes)
{
    switch (DetectFormat(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
    case Format::Png: {
        // Starts behind the signature, where ReadPng expects the source to stand.
        MemorySource source(bytes, 8);
        RgbTarget target;
        ReadPng(source, target);
        return target.Picture("PNG");
    }
    case Format::Jpeg: {
        MemorySource source(bytes, 0);
        RgbTarget target;
        ReadJpeg(source, target);
        return target.Picture("JPEG");
    }
    case Format::Bmp:
        return DecodeBmp(bytes);
    default:
        return RgbPicture();
    }
}

std::string EncodePng(const RgbPicture& picture)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handler was given, so libpng reports a failure by jumping back here. The variables
    // used in this branch are set before setjmp and not changed by this function afterwards, so
    // they still hold their values.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the picture");
    }
    png_set_write_fn(png, &out, WriteToString, nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Expects rgb to hold width * height * 3 bytes without row padding.
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace picture

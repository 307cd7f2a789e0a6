/*
 * Builds small PNG, JPEG and BMP files in memory and returns their bytes as strings. PNG and JPEG
 * go through the real encoders, set up in the order those libraries require: settings, header,
 * rows, finish. BMP is put together from little-endian fields, so header sizes and lengths can be
 * made inconsistent on purpose. PNG and JPEG sample data is padded with zeros or cut to the size
 * that the picture needs, while BMP pixels are stored as given.
 */
#include "PictureFixtures.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <stdexcept>

#include <jpeglib.h>

namespace {

void WriteToString(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the address of the output string that MakePng registers with
    // png_set_write_fn.
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

void PutLe(std::string& out, uint32_t value, int bytes)
{
    // The lowest byte goes first: 2835 (0x0B13) in four bytes becomes 13 0B 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string MakePng(const PngFixture& f)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where the structures are freed before the
    // exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the fixture");
    }
    png_set_write_fn(png, &out, WriteToString, nullptr);
    png_set_IHDR(png, info, f.width, f.height, f.depth, f.colorType,
                 f.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // An incomplete last triple is ignored: 7 bytes give two colours.
    for (size_t i = 0; i + 2 < f.paletteRgb.size(); i += 3)
        palette.push_back({f.paletteRgb[i], f.paletteRgb[i + 1], f.paletteRgb[i + 2]});
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!f.transparency.empty()) {
        if (f.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, f.transparency.data(), static_cast<int>(f.transparency.size()),
                         nullptr);
        } else {
            // Outside palette pictures transparency names one colour. Its first value serves as
            // both gray and red, and missing green or blue values become 0.
            png_color_16 value = {};
            value.gray = value.red = f.transparency[0];
            value.green = f.transparency.size() > 1 ? f.transparency[1] : 0;
            value.blue = f.transparency.size() > 2 ? f.transparency[2] : 0;
            png_set_tRNS(png, info, nullptr, 0, &value);
        }
    }
    if (f.gamma > 0)
        png_set_gAMA(png, info, f.gamma);
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    std::vector<uint8_t> data = f.rows;
    // The row pointers below point into this buffer, so it needs its full size before they are
    // taken.
    data.resize(rowBytes * f.height);
    for (int r = 0; r < f.height; ++r)
        rows.push_back(data.data() + r * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string MakeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                     bool jfif, bool progressive)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // jpeg_set_defaults picks the marker flags from the colour space, so they can be overridden
    // only after it.
    info.write_JFIF_header = jfif ? TRUE : FALSE;
    if (components == 4)
        info.write_Adobe_marker = FALSE;
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> data = samples;
    data.resize(static_cast<size_t>(width) * height * components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = data.data() + info.next_scanline * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocates the buffer with malloc and leaves it to the caller; destroying the
    // compressor does not free it.
    std::free(buffer);
    return out;
}

std::string MakeBmp(const BmpFixture& f)
{
    std::string info;
    PutLe(info, f.headerSize, 4);
    PutLe(info, static_cast<uint32_t>(f.width), 4);
    PutLe(info, static_cast<uint32_t>(f.height), 4);
    PutLe(info, 1, 2);
    PutLe(info, f.bitCount, 2);
    PutLe(info, 0, 4); // BI_RGB
    PutLe(info, static_cast<uint32_t>(f.pixels.size()), 4);
    PutLe(info, 2835, 4);
    PutLe(info, 2835, 4);
    PutLe(info, f.clrUsed, 4);
    PutLe(info, 0, 4);
    // The fields above fill 40 bytes. A larger header is padded with zeros, a smaller one is cut:
    // headerSize 12 keeps the first 12 bytes.
    info.resize(f.headerSize < 40 ? 40 : f.headerSize, '\0');
    if (f.headerSize < 40)
        info.resize(f.headerSize);
    // The file header takes 14 bytes, so a 40-byte header without colours puts the pixels at
    // offset 54.
    const uint32_t offBits = 14 + static_cast<uint32_t>(info.size() + f.colorsBgra.size());
    const uint32_t total = offBits + static_cast<uint32_t>(f.pixels.size());
    std::string out = "BM";
    // Just the stated size changes: with 70 real bytes and an adjustment of -4 the header says 66.
    PutLe(out, static_cast<uint32_t>(total + f.sizeAdjust), 4);
    PutLe(out, 0, 4);
    PutLe(out, offBits, 4);
    out += info;
    out.append(f.colorsBgra.begin(), f.colorsBgra.end());
    out.append(f.pixels.begin(), f.pixels.end());
    return out;
}

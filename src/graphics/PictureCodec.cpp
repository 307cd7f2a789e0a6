/*
 * Recognises a picture by its first bytes and decodes PNG and JPEG data row by row from an
 * abstract byte source into a target that owns the pixels. Both readers take the same path:
 * connect the library to the source through callbacks, read the header, call the target's Begin
 * once, then fill its rows from the top down. Errors leave the C libraries as C++ exceptions; PNG
 * errors travel on to the caller, while JPEG errors are caught in ReadJpeg. Rows reach the target
 * either as 8-bit palette indices or as 24-bit blue, green, red.
 */
#include "PictureCodec.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

// jpeglib.h needs the standard types before it.
#include <jerror.h>
#include <jpeglib.h>

namespace picture {

// Handed to libpng as its error pointer, from where PngErrorHandler puts it in front of the
// message.
const char* const kPngErrorPrefix = "ＣＧファイルフォーマット";

Format DetectFormat(const uint8_t* first, size_t count)
{
    // Ten bytes is the longest signature tested, so none of the comparisons below reads past
    // count.
    if (count < 10)
        return Format::None;
    if (png_sig_cmp(first, 0, 8) == 0)
        return Format::Png;
    if (first[0] == 0x42 && first[1] == 0x4D)
        return Format::Bmp;
    // All ten bytes must match, so a JPEG that opens with another segment, such as one starting FF
    // D8 FF E1, yields None.
    static const uint8_t kJfif[10] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    if (std::memcmp(first, kJfif, 10) == 0)
        return Format::Jpeg;
    return Format::None;
}

} // namespace picture

// libpng is built with -fexceptions, so these may throw through its frames; the structures
// are destroyed by the guard in ReadPng, as libpng's own longjmp recovery would leave them.
extern "C" void PngErrorHandler(png_structp png, png_const_charp message)
{
    // libpng requires that an error handler does not return; the throw below meets that. A null
    // prefix or message becomes an empty string, since building a std::string from null is
    // undefined.
    const char* prefix = static_cast<const char*>(png_get_error_ptr(png));
    std::string text = std::string(prefix ? prefix : "") + " : " + (message ? message : "") + "\n";
    throw picture::PngError{text};
}

extern "C" void PngWarningHandler(png_structp, png_const_charp message)
{
    char text[512];
    std::snprintf(text, sizeof(text), "Warning : %s\n", message ? message : "");
    (void)text;  // warnings have no effect
}

namespace picture {

namespace {

void PngRead(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // libpng's read callback has no way to report a short count, so a truncated file has to become
    // an error here.
    if (source->Read(data, length) != length)
        png_error(png, "Read Error");
}

// Frees libpng's structures on a normal return as well as when PngError passes through. Info stays
// null until it has been created, so a guard holding only the read structure is destroyed
// correctly too.
struct PngGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace

void ReadPng(Source& source, Target& target)
{
    PngGuard guard;
    guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(kPngErrorPrefix),
                                       PngErrorHandler, PngWarningHandler);
    if (!guard.png)
        return;
    guard.info = png_create_info_struct(guard.png);
    if (!guard.info)
        return;
    png_structp png = guard.png;
    png_infop info = guard.info;

    png_set_read_fn(png, &source, PngRead);
    // The source already stands behind the signature. Without this call libpng would take the
    // first chunk for the signature and reject the file.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0, compression = 0, filter = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, &compression,
                 &filter);
    // The loops below read each row once in a single pass, which is enough only for pictures
    // without interlacing.
    if (interlace != 0 || compression != 0 || filter != 0)
        png_error(png, "PNG: サポートされていないフォーマットです。");

    // Targets take 8 bits a channel, so 16-bit samples lose their low byte.
    if (depth == 16)
        png_set_strip_16(png);
    if (depth < 8) {
        // Palette pictures keep their indices, one per byte; gray ones become 8-bit gray.
        if (colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_packing(png);
        else
            png_set_expand(png);
    }
    // The palette belongs to the info structure and stays valid until the guard destroys it.
    png_colorp palette = nullptr;
    int paletteEntries = 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_get_PLTE(png, info, &palette, &paletteEntries);
    // libpng delivers red first, the target wants blue first. Gray needs no swap, as its three
    // channels are equal.
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_RGB)
        png_set_bgr(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma = 0;
    // Applied only when the file states its gamma. A stated 0.45455 times 2.2 is about 1, which
    // leaves the values practically unchanged.
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.2, fileGamma);

    // The step between delivered pixels follows the transformations (gray with alpha, or gray
    // whose tRNS the expansion turns into alpha, arrives with four bytes a pixel).
    png_read_update_info(png, info);
    // Both values are valid only after png_read_update_info. A row of 100 pixels with alpha gives
    // 400 bytes and a step of 4.
    const size_t rowBytes = png_get_rowbytes(png, info);
    const int step = png_get_channels(png, info);
    std::vector<png_byte> row;
    try {
        row.resize(rowBytes);
    } catch (const std::bad_alloc&) {
        // Turned into a libpng error so that the caller meets a PngError for this failure as well.
        png_error(png, "PNG: out of memory");
    }

    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        uint8_t rgb[256 * 3] = {};
        for (int j = 0; j < paletteEntries && j < 256; ++j) {
            rgb[3 * j] = palette[j].red;
            rgb[3 * j + 1] = palette[j].green;
            rgb[3 * j + 2] = palette[j].blue;
        }
        // The count is capped because rgb holds 256 triples and a target may copy by the count it
        // is given.
        if (!target.Begin(static_cast<int>(width), static_cast<int>(height), 8, rgb,
                          paletteEntries < 256 ? paletteEntries : 256))
            return;
        for (png_uint_32 r = 0; r < height; ++r) {
            png_read_row(png, row.data(), nullptr);
            // Packed or stored at 8 bits, a palette row has one byte per pixel, so width bytes are
            // the whole row.
            std::memcpy(target.Row(static_cast<int>(r)), row.data(), width);
        }
    } else {
        if (!target.Begin(static_cast<int>(width), static_cast<int>(height), 24, nullptr, 0))
            return;
        for (png_uint_32 r = 0; r < height; ++r) {
            png_read_row(png, row.data(), nullptr);
            uint8_t* out = target.Row(static_cast<int>(r));
            for (png_uint_32 j = 0; j < width; ++j) {
                // Pixel 5 of a row with alpha starts at byte 20 and goes to output bytes 15 to 17;
                // its alpha byte is dropped.
                const png_byte* pixel = row.data() + static_cast<size_t>(j) * step;
                out[3 * j] = pixel[0];
                out[3 * j + 1] = pixel[1];
                out[3 * j + 2] = pixel[2];
            }
        }
    }
    // Reads the chunks after the pixels, so damage there still throws although the target already
    // has its rows.
    png_read_end(png, nullptr);
}

} // namespace picture

// libjpeg is built with -fexceptions too: the error exit leaves through an exception that
// ReadJpeg catches, where the decompressor is destroyed.
namespace {

// Carries no text, because JpegErrorExit has put out the message before throwing.
struct JpegAbort {};

// The manager must stay the first member: libjpeg keeps only a pointer to it, and the callbacks
// cast that pointer back to the whole structure.
struct JpegSource {
    jpeg_source_mgr manager;
    picture::Source* source;
    JOCTET buffer[4096];
};

void InitSource(j_decompress_ptr) {}

// Returns TRUE even at the end of the data, since FALSE would ask libjpeg to suspend, which
// ReadJpeg does not handle.
boolean FillInputBuffer(j_decompress_ptr info)
{
    auto* src = reinterpret_cast<JpegSource*>(info->src);
    size_t n = src->source->Read(src->buffer, sizeof(src->buffer));
    if (n == 0) {
        // As libjpeg's own file source does: a warning, then a fake end of image.
        WARNMS(info, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->manager.next_input_byte = src->buffer;
    src->manager.bytes_in_buffer = n;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    auto* src = reinterpret_cast<JpegSource*>(info->src);
    // Drops whole buffers until the rest lies inside one. Skipping 10000 bytes with full buffers
    // of 4096 leaves 5904, then 1808, and the pointer advances by 1808. At the end of the data
    // each refill still yields two bytes, so the loop ends.
    while (count > static_cast<long>(src->manager.bytes_in_buffer)) {
        count -= static_cast<long>(src->manager.bytes_in_buffer);
        FillInputBuffer(info);
    }
    if (count > 0) {
        src->manager.next_input_byte += count;
        src->manager.bytes_in_buffer -= count;
    }
}

void TermSource(j_decompress_ptr) {}

} // namespace

extern "C" void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    throw JpegAbort{};
}

namespace picture {

void ReadJpeg(Source& source, Target& target)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // Set before jpeg_create_decompress, which can itself report an error through it.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = JpegErrorExit;
    JpegSource src;
    try {
        jpeg_create_decompress(&info);
        src.manager.init_source = InitSource;
        src.manager.fill_input_buffer = FillInputBuffer;
        src.manager.skip_input_data = SkipInputData;
        src.manager.resync_to_restart = jpeg_resync_to_restart;
        src.manager.term_source = TermSource;
        // An empty buffer makes libjpeg call FillInputBuffer for its first byte.
        src.manager.bytes_in_buffer = 0;
        src.manager.next_input_byte = nullptr;
        src.source = &source;
        info.src = &src.manager;
        jpeg_read_header(&info, TRUE);
        // Four-component pictures (CMYK, YCCK) are refused the way libjpeg reports errors.
        if (info.num_components != 1 && info.num_components != 3)
            ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
        jpeg_start_decompress(&info);
        const int components = info.output_components;
        // Comes from libjpeg's image pool, so destroying the decompressor frees it, also after an
        // error.
        JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                    JPOOL_IMAGE,
                                                    info.output_width * components, 1);
        // No scaling is requested, so the image size given here equals the output size used in the
        // loop.
        if (target.Begin(static_cast<int>(info.image_width), static_cast<int>(info.image_height),
                         24, nullptr, 0)) {
            while (info.output_scanline < info.output_height) {
                // Taken before the read, because jpeg_read_scanlines advances output_scanline.
                const int r = static_cast<int>(info.output_scanline);
                jpeg_read_scanlines(&info, line, 1);
                uint8_t* out = target.Row(r);
                const JSAMPLE* in = line[0];
                for (JDIMENSION j = 0; j < info.output_width; ++j, in += components) {
                    // A colour sample 10, 20, 30 is stored as 30, 20, 10; a gray sample 77 fills
                    // all three bytes.
                    out[3 * j] = components == 3 ? in[2] : in[0];
                    out[3 * j + 1] = components == 3 ? in[1] : in[0];
                    out[3 * j + 2] = in[0];
                }
            }
            // libjpeg accepts this only once all rows are read, so a refused Begin skips it and
            // leaves the cleanup to the destroy call.
            jpeg_finish_decompress(&info);
        }
    } catch (const JpegAbort&) {
    }
    jpeg_destroy_decompress(&info);
}

} // namespace picture

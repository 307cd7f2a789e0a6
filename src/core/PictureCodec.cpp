#include "PictureCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>

// jpeglib.h needs the standard types before it.
#include <jerror.h>
#include <jpeglib.h>

namespace picture {

const char* const kPngErrorPrefix = "ＣＧファイルフォーマット";
const char* const kTooLargeMessage = "picture too large";

bool PixelBlockBytes(int64_t width, int64_t height, int bitCount, uint32_t& bytes)
{
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension)
        return false;
    const uint64_t row = ((static_cast<uint64_t>(width) * bitCount + 31) >> 3) & ~uint64_t(3);
    const uint64_t total = row * static_cast<uint64_t>(height);
    if (total > kMaxPixelBytes)
        return false;
    bytes = static_cast<uint32_t>(total);
    return true;
}

std::string DamagedText(const char* message)
{
    return std::string(kPngErrorPrefix) + " : " + (message ? message : "") + "\n";
}

namespace {

bool IsPng(const uint8_t* first)
{
    return png_sig_cmp(first, 0, 8) == 0;
}

bool IsBmp(const uint8_t* first)
{
    return first[0] == 0x42 && first[1] == 0x4D; // "BM"
}

bool IsJfif(const uint8_t* first)
{
    static const uint8_t kJfif[10] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    return std::memcmp(first, kJfif, 10) == 0;
}

} // namespace

const FormatRow kFormats[3] = {
    {Format::Png, "PNG", IsPng, 8, ReadPng},
    {Format::Bmp, "BMP", IsBmp, 0, nullptr},
    {Format::Jpeg, "JPEG", IsJfif, 0, ReadJpeg},
};

Format DetectFormat(const uint8_t* first, size_t count)
{
    if (count < 10)
        return Format::None;
    for (const FormatRow& row : kFormats) {
        if (row.matches(first))
            return row.format;
    }
    return Format::None;
}

const FormatRow* FindFormat(Format format)
{
    for (const FormatRow& row : kFormats) {
        if (row.format == format)
            return &row;
    }
    return nullptr;
}

Outcome Decode(const FormatRow& row, core::ByteSource& source, Target& target)
{
    source.Seek(row.start);
    return row.read(source, target);
}

namespace {

// Everything a PNG read keeps lives here, so that a longjmp leaves nothing behind.
struct PngRead {
    core::ByteSource* source;
    Target* target;
    png_bytep row;
    char message[512];
};

} // namespace

} // namespace picture

extern "C" {

static void PngErrorHandler(png_structp png, png_const_charp message)
{
    auto* read = static_cast<picture::PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->message, sizeof(read->message), "%s", message ? message : "");
    png_longjmp(png, 1);
}

static void PngWarningHandler(png_structp, png_const_charp)
{
    // Warnings have no effect.
}

static void PngReadData(png_structp png, png_bytep data, png_size_t length)
{
    auto* read = static_cast<picture::PngRead*>(png_get_io_ptr(png));
    if (read->source->Read(data, length) != length)
        png_error(png, "Read Error");
}

} // extern "C"

namespace picture {

namespace {

// Between setjmp and a libpng error: no object here has a destructor.
void DecodePng(png_structp png, png_infop info, PngRead& read)
{
    png_set_read_fn(png, &read, PngReadData);
    png_set_sig_bytes(png, 8);
    // libpng's default bound (a million): a larger picture that is still a PNG reaches the
    // check below and is refused in the program's words, not as "Invalid IHDR data".
    png_set_user_limits(png, 1000000, 1000000);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A fuzzer cannot make checksums: let it past them to the decoder.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0, compression = 0, filter = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, &compression, &filter);
    if (interlace != 0 || compression != 0 || filter != 0)
        png_error(png, "PNG: サポートされていないフォーマットです。");
    const bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    uint32_t bytes = 0;
    if (!PixelBlockBytes(width, height, palette ? 8 : 24, bytes))
        png_error(png, kTooLargeMessage);

    if (depth == 16)
        png_set_strip_16(png);
    if (depth < 8) {
        // Palette pictures keep their indices, one per byte; gray ones become 8-bit gray.
        if (palette)
            png_set_packing(png);
        else
            png_set_expand(png);
    }
    png_colorp entries = nullptr;
    int paletteEntries = 0;
    if (palette)
        png_get_PLTE(png, info, &entries, &paletteEntries);
    if (colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_RGB)
        png_set_bgr(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // tRNS becomes alpha; palette pictures keep their indices and take it from the table.
    png_bytep paletteAlpha = nullptr;
    int paletteAlphaEntries = 0;
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparent && palette)
        png_get_tRNS(png, info, &paletteAlpha, &paletteAlphaEntries, nullptr);
    else if (transparent)
        png_set_tRNS_to_alpha(png);
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.2, fileGamma);

    // The step between delivered pixels follows the transformations (gray with alpha, or gray
    // whose tRNS the expansion turns into alpha, arrives with four bytes a pixel).
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const size_t step = png_get_channels(png, info);
    if (rowBytes < static_cast<size_t>(width) * (palette ? 1 : step) || (!palette && step < 3))
        png_error(png, "PNG: サポートされていないフォーマットです。");
    read.row = static_cast<png_bytep>(std::malloc(rowBytes ? rowBytes : 1));
    if (!read.row)
        png_error(png, "PNG: out of memory");

    if (palette) {
        uint8_t rgb[256 * 3] = {};
        for (int j = 0; j < paletteEntries && j < 256; ++j) {
            rgb[3 * j] = entries[j].red;
            rgb[3 * j + 1] = entries[j].green;
            rgb[3 * j + 2] = entries[j].blue;
        }
        if (!read.target->Begin(static_cast<int>(width), static_cast<int>(height), 8, rgb,
                                paletteEntries < 256 ? paletteEntries : 256))
            return;
        for (png_uint_32 r = 0; r < height; ++r) {
            png_read_row(png, read.row, nullptr);
            std::memcpy(read.target->Row(static_cast<int>(r)), read.row, width);
            uint8_t* alpha =
                paletteAlphaEntries ? read.target->AlphaRow(static_cast<int>(r)) : nullptr;
            for (png_uint_32 j = 0; alpha && j < width; ++j)
                alpha[j] = read.row[j] < paletteAlphaEntries ? paletteAlpha[read.row[j]] : 255;
        }
    } else {
        if (!read.target->Begin(static_cast<int>(width), static_cast<int>(height), 24, nullptr, 0))
            return;
        for (png_uint_32 r = 0; r < height; ++r) {
            png_read_row(png, read.row, nullptr);
            uint8_t* out = read.target->Row(static_cast<int>(r));
            const png_byte* pixel = read.row;
            for (png_uint_32 j = 0; j < width; ++j, pixel += step) {
                out[3 * j] = pixel[0];
                out[3 * j + 1] = pixel[1];
                out[3 * j + 2] = pixel[2];
            }
            uint8_t* alpha = step == 4 ? read.target->AlphaRow(static_cast<int>(r)) : nullptr;
            for (png_uint_32 j = 0; alpha && j < width; ++j)
                alpha[j] = read.row[4 * j + 3];
        }
    }
    png_read_end(png, nullptr);
}

} // namespace

Outcome ReadPng(core::ByteSource& source, Target& target)
{
    // On the heap: what the decoder changes must still be there after a longjmp.
    auto* read = static_cast<PngRead*>(std::calloc(1, sizeof(PngRead)));
    if (!read)
        return Outcome();
    read->source = &source;
    read->target = &target;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, read, PngErrorHandler, PngWarningHandler);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Outcome outcome;
    if (info) {
        if (setjmp(png_jmpbuf(png)) == 0) {
            DecodePng(png, info, *read);
        } else {
            outcome.damaged = true;
            outcome.text = DamagedText(read->message);
        }
    }
    std::free(read->row);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    std::free(read);
    return outcome;
}

namespace {

// Everything a JPEG read keeps, with the error manager first so that libjpeg's pointer to
// it leads back here.
struct JpegRead {
    jpeg_error_mgr errors;
    jpeg_source_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    jpeg_decompress_struct info;
    core::ByteSource* source;
    Target* target;
    bool tooLarge;
    JOCTET buffer[4096];
};

// A progressive picture of a few bytes can ask for thousands of scans over the whole
// picture; no real picture has this many.
const int kMaxScans = 500;

} // namespace

} // namespace picture

extern "C" {

static void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<picture::JpegRead*>(info->err)->jump, 1);
}

static void JpegProgress(j_common_ptr info)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->is_decompressor && d->input_scan_number > picture::kMaxScans)
        ERREXIT(info, JERR_BAD_SCAN_SCRIPT);
}

static void JpegInitSource(j_decompress_ptr) {}

static boolean JpegFillInputBuffer(j_decompress_ptr info)
{
    auto* read = reinterpret_cast<picture::JpegRead*>(info->err);
    size_t n = read->source->Read(read->buffer, sizeof(read->buffer));
    if (n == 0) {
        // As libjpeg's own file source does: a warning, then a fake end of image.
        WARNMS(info, JWRN_JPEG_EOF);
        read->buffer[0] = 0xFF;
        read->buffer[1] = JPEG_EOI;
        n = 2;
    }
    read->manager.next_input_byte = read->buffer;
    read->manager.bytes_in_buffer = n;
    return TRUE;
}

static void JpegSkipInputData(j_decompress_ptr info, long count)
{
    auto* read = reinterpret_cast<picture::JpegRead*>(info->err);
    if (count <= 0)
        return;
    while (count > static_cast<long>(read->manager.bytes_in_buffer)) {
        count -= static_cast<long>(read->manager.bytes_in_buffer);
        JpegFillInputBuffer(info);
    }
    read->manager.next_input_byte += count;
    read->manager.bytes_in_buffer -= count;
}

static void JpegTermSource(j_decompress_ptr) {}

} // extern "C"

namespace picture {

namespace {

void DecodeJpeg(jpeg_decompress_struct& info, JpegRead& read)
{
    jpeg_create_decompress(&info);
    read.manager.init_source = JpegInitSource;
    read.manager.fill_input_buffer = JpegFillInputBuffer;
    read.manager.skip_input_data = JpegSkipInputData;
    read.manager.resync_to_restart = jpeg_resync_to_restart;
    read.manager.term_source = JpegTermSource;
    read.manager.bytes_in_buffer = 0;
    read.manager.next_input_byte = nullptr;
    info.src = &read.manager;
    read.progress.progress_monitor = JpegProgress;
    info.progress = &read.progress;
    // Past this, libjpeg asks for a backing store it does not have and fails cleanly.
    info.mem->max_memory_to_use = 4 * kMaxPixelBytes;
    jpeg_read_header(&info, TRUE);
    // Four-component pictures (CMYK, YCCK) are refused the way libjpeg reports errors.
    if (info.num_components != 1 && info.num_components != 3)
        ERREXIT(&info, JERR_CONVERSION_NOTIMPL);
    uint32_t bytes = 0;
    if (!PixelBlockBytes(info.image_width, info.image_height, 24, bytes)) {
        read.tooLarge = true;
        return;
    }
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * components, 1);
    if (!read.target->Begin(static_cast<int>(info.image_width), static_cast<int>(info.image_height),
                            24, nullptr, 0))
        return;
    while (info.output_scanline < info.output_height) {
        const int r = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, line, 1);
        uint8_t* out = read.target->Row(r);
        const JSAMPLE* in = line[0];
        for (JDIMENSION j = 0; j < info.output_width; ++j, in += components) {
            out[3 * j] = components == 3 ? in[2] : in[0];
            out[3 * j + 1] = components == 3 ? in[1] : in[0];
            out[3 * j + 2] = in[0];
        }
    }
    jpeg_finish_decompress(&info);
}

} // namespace

Outcome ReadJpeg(core::ByteSource& source, Target& target)
{
    // On the heap: what the decoder changes must still be there after a longjmp.
    auto* read = static_cast<JpegRead*>(std::calloc(1, sizeof(JpegRead)));
    if (!read)
        return Outcome();
    read->source = &source;
    read->target = &target;
    read->info.err = jpeg_std_error(&read->errors);
    read->errors.error_exit = JpegErrorExit;
    if (setjmp(read->jump) == 0)
        DecodeJpeg(read->info, *read);
    // Also after an error: the decompressor gives back all it holds.
    jpeg_destroy_decompress(&read->info);
    Outcome outcome;
    if (read->tooLarge) {
        outcome.damaged = true;
        outcome.text = DamagedText(kTooLargeMessage);
    }
    std::free(read);
    return outcome;
}

} // namespace picture

/*
 * Turns picture files into top-down RGB pixels, and scales, combines and writes such pixels as
 * PNG. DecodePicture looks at the bytes to find the format: a BMP is unpacked here from the plan
 * that bmp::MakePlan computes, other known formats run through Decode, which fills an RgbTarget
 * whose rows are then converted. Both ways end in an RgbPicture, the value that Resized, DrawOver
 * and EncodePng take. A non-empty alpha decides the path in Resized and DrawOver: such pictures go
 * to ScaledLayer and BlendOnto, opaque ones are handled here.
 */
#include "RgbPicture.h"

#include "BmpLayout.h"
#include "PictureCodec.h"
#include "SeeThrough.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <png.h>
#include <stdexcept>

namespace picture {

namespace {

// Collects rows as the menu's image would hold them, then turns them into RGB.
class RgbTarget : public Target {
public:
    // Has to come before Row, AlphaRow and Picture, which compute with the size and depth kept
    // here. Running out of memory is reported as false instead of an exception.
    bool Begin(int width, int height, int bitCount, const uint8_t* paletteRgb,
               int paletteEntries) override
    {
        w = width;
        h = height;
        bits = bitCount;
        try {
            // Room for 256 colours whatever the picture brings, so that each 8-bit index Picture
            // looks up is inside the table; colours not supplied are black. paletteEntries must
            // not exceed 256.
            palette.assign(256 * 3, 0);
            if (paletteRgb)
                std::memcpy(palette.data(), paletteRgb, 3 * paletteEntries);
            // Rows lie back to back without padding: 10 x 4 pixels at 24 bits take 120 bytes.
            rows.assign(static_cast<size_t>(width) * height * (bitCount / 8), 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    uint8_t* Row(int row) override
    {
        return rows.data() + static_cast<size_t>(row) * w * (bits / 8);
    }
    // The alpha plane is made on the first call and starts at 255, so rows that are not filled in
    // stay opaque. A picture for which this is not called keeps an empty plane. Null means there
    // was no memory.
    uint8_t* AlphaRow(int row) override
    {
        try {
            if (alpha.empty())
                alpha.assign(static_cast<size_t>(w) * h, 255);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return alpha.data() + static_cast<size_t>(row) * w;
    }

    RgbPicture Picture(const char* format) const
    {
        RgbPicture p;
        p.width = w;
        p.height = h;
        p.format = format;
        p.rgb.resize(static_cast<size_t>(w) * h * 3);
        // Begin stores the size before it asks for memory, so after a failure there can be a size
        // without rows. The test on rows then leaves the pixels black instead of reading an empty
        // vector.
        for (size_t i = 0; i < static_cast<size_t>(w) * h && !rows.empty(); ++i) {
            if (bits == 8) {
                // The palette is already red, green, blue: a pixel of value 2 copies palette bytes
                // 6 to 8.
                std::memcpy(&p.rgb[3 * i], &palette[3 * rows[i]], 3);
            } else {
                // The rows hold blue, green, red, so the outer two bytes change places.
                p.rgb[3 * i] = rows[3 * i + 2];
                p.rgb[3 * i + 1] = rows[3 * i + 1];
                p.rgb[3 * i + 2] = rows[3 * i];
            }
        }
        // A plane that is 255 throughout is dropped, so the picture counts as opaque from here on.
        if (AnySeeThrough(alpha))
            p.alpha = alpha;
        return p;
    }

private:
    int w = 0, h = 0, bits = 24;
    std::vector<uint8_t> palette, rows, alpha;
};

// The bytes of the file at [offset, offset + count), zero where the file ends first: the
// menu's blocks start zero-filled.
std::vector<uint8_t> Slice(const std::string& b, uint64_t offset, uint64_t count)
{
    std::vector<uint8_t> out(static_cast<size_t>(count), 0);
    // The offset is compared first because the subtraction below is unsigned and would wrap for an
    // offset past the end. With 100 bytes, offset 90 and count 20, ten bytes are copied and ten
    // stay zero.
    if (count != 0 && offset < b.size())
        std::memcpy(out.data(), b.data() + offset,
                    static_cast<size_t>(std::min<uint64_t>(count, b.size() - offset)));
    return out;
}

// MakePlan's verdict comes first: an unsupported file gives a picture with no format, one too
// large throws DamagedPicture. Only after Ok are the plan's offsets and sizes used.
RgbPicture DecodeBmp(const std::string& b)
{
    bmp::Plan plan;
    const auto* bytes = reinterpret_cast<const uint8_t*>(b.data());
    switch (bmp::MakePlan(bytes, b.size(), b.size(), plan)) {
    case bmp::Verdict::Unsupported:
        return RgbPicture();
    case bmp::Verdict::TooLarge:
        throw DamagedPicture{DamagedText(kTooLargeMessage)};
    case bmp::Verdict::Ok:
        break;
    }
    const bmp::InfoHeader& h = plan.header;
    RgbPicture p;
    p.format = "BMP";
    p.width = h.width;
    // A negative height in a BMP marks rows stored top to bottom; the sign is needed again when
    // the rows are read.
    p.height = h.height < 0 ? -h.height : h.height;
    const int bitCount = h.bitCount;
    p.drawn = h.compression == bmp::kBiRgb &&
              (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32);
    // Size and format are filled in by now, but rgb stays empty, so look at drawn before touching
    // the pixels.
    if (!p.drawn)
        return p;
    const std::vector<uint8_t> colors = Slice(b, plan.colorOffset, 4ull * plan.colorEntries);
    std::vector<uint8_t> pixels = Slice(b, plan.pixelOffset, plan.pixelBytesToRead);
    // The block can be larger than the part read from the file; what was not read is zero.
    pixels.resize(plan.pixelBlockBytes, 0);
    // Dividing the whole block by the rows gives the stored row length with its padding: 48 bytes
    // for 3 rows make 16 a row, though 5 pixels of 24 bits fill only 15. A height of 0 must not
    // reach the division.
    const size_t pitch = p.height ? plan.pixelBlockBytes / p.height : 0;
    p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
    for (int y = 0; y < p.height; ++y) {
        // With a positive height the bottom row is stored first: of 4 rows, y = 0 reads stored row
        // 3.
        const size_t stored = h.height > 0 ? p.height - 1 - y : y;
        const uint8_t* row = pixels.data() + stored * pitch;
        for (int x = 0; x < p.width; ++x) {
            uint8_t* out = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
            if (bitCount >= 24) {
                const uint8_t* bgr = row + static_cast<size_t>(x) * (bitCount / 8);
                out[0] = bgr[2];
                out[1] = bgr[1];
                out[2] = bgr[0];
                continue;
            }
            // Pixels below 24 bits are packed from the high bit down. At 4 bits, x = 3 starts at
            // bit 12: byte 1, shift 8 - 4 - 4 = 0, mask 15, so the low half. At 1 bit, x = 10 is
            // byte 1 shifted by 5.
            const size_t bit = static_cast<size_t>(x) * bitCount;
            const unsigned index =
                (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
            // An index beyond the colour table leaves the pixel at the black it was filled with.
            if (index < plan.colorEntries) {
                out[0] = colors[4 * index + 2];
                out[1] = colors[4 * index + 1];
                out[2] = colors[4 * index];
            }
        }
    }
    return p;
}

// libpng calls this for each piece of output; the io pointer is the string that EncodePng
// registered.
void WriteToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

} // namespace

RgbPicture DecodePicture(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const Format format = DetectFormat(data, bytes.size());
    if (format == Format::Bmp)
        return DecodeBmp(bytes);
    if (format == Format::None)
        return RgbPicture();
    // Needs FindFormat to have a row for every format other than Bmp and None, since the result is
    // dereferenced at once.
    const FormatRow& row = *FindFormat(format);
    core::MemorySource source(data, bytes.size());
    RgbTarget target;
    const Outcome outcome = Decode(row, source, target);
    // Thrown before the target is read, so rows filled ahead of the damage are not handed out.
    if (outcome.damaged)
        throw DamagedPicture{outcome.text};
    return target.Picture(row.name);
}

// Writes rgb only and does not look at alpha. rgb must hold width x height x 3 bytes, so a picture
// with drawn false is not fit for this.
std::string EncodePng(const RgbPicture& picture, bool fast)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns non-zero. Both
    // structs are freed before the throw, which turns the jump into an ordinary exception for the
    // caller.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the picture");
    }
    png_set_write_fn(png, &out, WriteToString, nullptr);
    if (fast) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 1);
    }
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

RgbPicture Resized(const RgbPicture& picture, int width, int height)
{
    RgbPicture out;
    out.format = picture.format;
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0)
        return out;
    if (!picture.alpha.empty()) {
        Layer scaled =
            ScaledLayer({picture.width, picture.height, picture.rgb.data(), picture.alpha.data()},
                        width, height);
        out.width = width;
        out.height = height;
        out.rgb = std::move(scaled.color);
        out.alpha = std::move(scaled.alpha);
        return out;
    }
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<size_t>(width) * height * 3);
    // Both factors must be whole and equal. 320 x 240 to 640 x 480 repeats pixels by 2, while 640
    // x 240 has factors 2 and 1 and is filtered. The same size is factor 1, a plain copy; a
    // smaller one leaves a remainder and is filtered.
    const bool whole = width % picture.width == 0 && height % picture.height == 0 &&
                       width / picture.width == height / picture.height;
    if (whole) {
        // Each pixel repeated across, then the row repeated down.
        const int factor = width / picture.width;
        const size_t rowBytes = static_cast<size_t>(width) * 3;
        for (int sy = 0; sy < picture.height; ++sy) {
            uint8_t* row = &out.rgb[static_cast<size_t>(sy) * factor * rowBytes];
            const uint8_t* from = &picture.rgb[static_cast<size_t>(sy) * picture.width * 3];
            uint8_t* to = row;
            for (int sx = 0; sx < picture.width; ++sx, from += 3) {
                for (int k = 0; k < factor; ++k, to += 3) {
                    to[0] = from[0];
                    to[1] = from[1];
                    to[2] = from[2];
                }
            }
            // The first of the factor rows was just built, so the copies start at 1.
            for (int k = 1; k < factor; ++k)
                std::memcpy(row + static_cast<size_t>(k) * rowBytes, row, rowBytes);
        }
        return out;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* to = &out.rgb[(static_cast<size_t>(y) * width + x) * 3];
            // The pixel's centre in the picture, between its four neighbours.
            const double fx = (x + 0.5) * picture.width / width - 0.5;
            const double fy = (y + 0.5) * picture.height / height - 0.5;
            // From 2 pixels to 3, fx is about -0.17, 0.5 and 1.17: the left pixel, an even mix of
            // both, and the right pixel.
            const int x0 = fx < 0 ? 0 : static_cast<int>(fx),
                      y0 = fy < 0 ? 0 : static_cast<int>(fy);
            // At the last column or row the neighbour is the pixel itself, which keeps the reads
            // inside the picture.
            const int x1 = x0 + 1 < picture.width ? x0 + 1 : x0,
                      y1 = y0 + 1 < picture.height ? y0 + 1 : y0;
            // A centre before the first pixel gets weight 0, as fx - x0 would be negative there.
            const double ax = fx < 0 ? 0 : fx - x0, ay = fy < 0 ? 0 : fy - y0;
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) {
                    return picture.rgb[(static_cast<size_t>(py) * picture.width + px) * 3 + c];
                };
                const double top = at(x0, y0) * (1 - ax) + at(x1, y0) * ax;
                const double bottom = at(x0, y1) * (1 - ax) + at(x1, y1) * ax;
                // The weights add up to 1, so the result stays within 0 to 255, and 0.5 makes the
                // cast round: 15.5 becomes 16.
                to[c] = static_cast<uint8_t>(top * (1 - ay) + bottom * ay + 0.5);
            }
        }
    }
    return out;
}

void DrawOver(RgbPicture& canvas, const RgbPicture& picture, int left, int top, int width,
              int height)
{
    // A start outside the canvas draws nothing; a negative one is not cut to the visible part.
    if (left < 0 || top < 0 || left >= canvas.width || top >= canvas.height)
        return;
    // Cut, not scaled: a picture 30 wide at left 90 on a canvas of 100 gives 10 columns.
    const int w = std::min({picture.width, width, canvas.width - left});
    const int h = std::min({picture.height, height, canvas.height - top});
    uint8_t* under = &canvas.rgb[(static_cast<size_t>(top) * canvas.width + left) * 3];
    const ptrdiff_t pitch = static_cast<ptrdiff_t>(canvas.width) * 3;
    if (picture.alpha.empty()) {
        // Copied row by row because the rows of picture and canvas differ in length.
        for (int y = 0; y < h; ++y)
            std::memcpy(under + y * pitch, &picture.rgb[static_cast<size_t>(y) * picture.width * 3],
                        static_cast<size_t>(w) * 3);
        return;
    }
    BlendOnto({picture.width, picture.height, picture.rgb.data(), picture.alpha.data()}, under,
              pitch, w, h);
}

} // namespace picture

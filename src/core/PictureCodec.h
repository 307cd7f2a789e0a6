#pragma once

// Decoding of PNG and JPEG pictures over libpng and libjpeg, row by row into a target that
// owns the pixels. Portable: no Win32 here, so the authoring tool decodes exactly as the
// menu does.
//
// The libraries report errors through setjmp/longjmp inside the two readers, whose frames
// hold nothing that needs destroying: that unwinds soundly whether the libraries were built
// with -fexceptions (the Windows builds) or not (the system's, under the native tool), and no
// C++ exception ever crosses them. Sources and targets therefore must not throw.

#include "ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace picture {

// Limits of every picture, of any format: pictures on a menu are screen-sized, and a
// larger one is refused as damaged before memory is asked for.
constexpr int kMaxDimension = 16384;
constexpr uint64_t kMaxPixelBytes = 64u << 20;

// The pixel bytes of a bottom-up DIB of that size; false beyond the limits.
bool PixelBlockBytes(int64_t width, int64_t height, int bitCount, uint32_t& bytes);

class Target {
public:
    virtual ~Target() = default;
    // The picture's size is known and within the limits: make room for it. bitCount is 8
    // (one palette index per pixel; paletteRgb holds paletteEntries red, green, blue triples)
    // or 24 (blue, green, red per pixel). False when no pixel memory could be had: no row is
    // written then. Must not throw.
    virtual bool Begin(int width, int height, int bitCount, const uint8_t* paletteRgb,
                       int paletteEntries) = 0;
    // The bytes of picture row `row` (0 is the top row).
    virtual uint8_t* Row(int row) = 0;
    // For a picture whose pixels carry alpha, after Row(row): where the row's alpha goes, a
    // byte a pixel (0 clear .. 255 opaque); null keeps none (the picture drawn opaque). Must
    // not throw.
    virtual uint8_t* AlphaRow(int) { return nullptr; }
};

enum class Format { None, Png, Bmp, Jpeg };

struct Outcome;

// The picture formats, one row each, in the order their first bytes are tested: the one table
// the program and paktool decode through. A format is known by its first 10 bytes; its
// decoder starts `start` bytes into the file and fills a Target. BMP has no decoder here: its
// file already is a device-independent bitmap, which the platform lays out with
// bmp::MakePlan (the program) or DecodeBmp (paktool).
struct FormatRow {
    Format format;
    const char* name;
    bool (*matches)(const uint8_t* first); // the first 10 bytes
    size_t start;
    Outcome (*read)(core::ByteSource& source, Target& target); // null for BMP
};
extern const FormatRow kFormats[3];

// Tests the first 10 bytes of a file, in the table's order. Fewer than 10 bytes match nothing.
Format DetectFormat(const uint8_t* first, size_t count);
// The row of a format; null for Format::None.
const FormatRow* FindFormat(Format format);

struct Outcome {
    // Set when the picture is refused as damaged: the whole text the user sees,
    // "ＣＧファイルフォーマット : message\n". PNG errors and pictures beyond the limits.
    bool damaged = false;
    std::string text;
};

// The source stands behind the 8 signature bytes. Any libpng error (damaged, truncated or
// interlaced files) ends the read as damaged.
Outcome ReadPng(core::ByteSource& source, Target& target);
// The source stands at the start. libjpeg's errors end the read quietly (the message goes to
// the standard error stream); rows decoded before the error stay. Only a picture beyond the
// limits is damaged.
Outcome ReadJpeg(core::ByteSource& source, Target& target);

// A picture of a format with a decoder, read from the start of source through its row.
Outcome Decode(const FormatRow& row, core::ByteSource& source, Target& target);

// The damaged-picture text for a message.
std::string DamagedText(const char* message);

extern const char* const kPngErrorPrefix;
extern const char* const kTooLargeMessage;

} // namespace picture

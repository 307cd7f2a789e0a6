/*
 * Checks that a block of bytes is a usable TrueType or OpenType font and takes from it the family
 * name and the code pages it covers; CharsetFor turns those code pages into a GDI character set.
 * ReadFont walks the table directory, bounds each table against the file, and only then lets
 * Family and NameText read inside the name table. Failures travel as text: a reason from ReadFont,
 * an empty string from the two name helpers.
 */
#include "FontFile.h"

#include "CodePage.h"

namespace font {

namespace {

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t U32(const uint8_t* p)
{
    // The first byte is widened before the shift, as a byte of 0x80 or more moved up 24 bits would
    // overflow a signed int.
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Offsets count from the start of the file, in a collection too. The 64-bit fields let the sum of
// two 32-bit values be compared with the size without wrapping.
struct Table {
    uint64_t offset = 0, length = 0;
    bool found = false;
};

// The name's text: UTF-16BE for the Windows platform, single bytes (ASCII only) for the
// Macintosh one.
std::string NameText(const uint8_t* p, size_t length, bool windows)
{
    // One unacceptable character gives up the whole name, and the empty result lets Family try
    // another record. An odd last byte of UTF-16 is ignored.
    std::string out;
    if (!windows) {
        for (size_t i = 0; i < length; ++i) {
            if (p[i] < 0x20 || p[i] > 0x7E)
                return "";
            out += static_cast<char>(p[i]);
        }
        return out;
    }
    for (size_t i = 0; i + 1 < length; i += 2) {
        uint32_t c = U16(p + i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < length) {
            const uint32_t low = U16(p + i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return "";
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of 2
            // skips the low half; a half without its partner is refused.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return "";
        }
        if (c < 0x20)
            return "";
        core::AppendUtf8(out, c);
    }
    return out;
}

// Family name from the name table: Windows, US English first, then any Windows language,
// then Macintosh Roman.
std::string Family(const uint8_t* data, const Table& name)
{
    // Relies on ReadFont having checked that the table lies inside the file; the checks here keep
    // reads inside the table.
    const uint8_t* t = data + name.offset;
    if (name.length < 6)
        return "";
    const uint64_t count = U16(t + 2), strings = U16(t + 4);
    // The header takes 6 bytes and each record 12, so 10 records need a table of at least 126
    // bytes.
    if (6 + 12 * count > name.length || strings > name.length)
        return "";
    std::string found[3];
    for (uint64_t r = 0; r < count; ++r) {
        const uint8_t* rec = t + 6 + 12 * r;
        const uint16_t platform = U16(rec), encoding = U16(rec + 2), language = U16(rec + 4),
                       id = U16(rec + 6);
        const uint64_t length = U16(rec + 8), offset = strings + U16(rec + 10);
        // Id 1 is the family name. A record whose text runs past the table is skipped, not fatal,
        // as a later one may still serve.
        if (id != 1 || offset + length > name.length)
            continue;
        const bool windows = platform == 3 && (encoding == 1 || encoding == 0 || encoding == 10);
        const bool mac = platform == 1 && encoding == 0;
        if (!windows && !mac)
            continue;
        // Ranks follow the order of preference, and the first readable name of each rank is kept,
        // so the order of records in the table cannot put a Macintosh name before a Windows one.
        const int rank = windows ? (language == 0x409 ? 0 : 1) : 2;
        if (found[rank].empty())
            found[rank] = NameText(t + offset, static_cast<size_t>(length), windows);
    }
    for (const std::string& f : found) {
        if (!f.empty())
            return f;
    }
    return "";
}

} // namespace

// Prefers the system's own code page if the font covers it: 932 with bit 17 set gives 128.
// Otherwise bit 0 (Latin 1) gives 0, the ANSI set, and without it 1 leaves the choice to GDI as
// the default set.
int CharsetFor(uint32_t codePages, unsigned ansiCodePage)
{
    // ulCodePageRange1's bits and GDI's character sets, by code page.
    static const struct {
        unsigned codePage;
        int bit, charset;
    } kSets[] = {{1252, 0, 0},   {1250, 1, 238}, {1251, 2, 204}, {1253, 3, 161}, {1254, 4, 162},
                 {1255, 5, 177}, {1256, 6, 178}, {1257, 7, 186}, {1258, 8, 163}, {874, 16, 222},
                 {932, 17, 128}, {936, 18, 134}, {949, 19, 129}, {950, 20, 136}};
    for (const auto& set : kSets) {
        if (set.codePage == ansiCodePage && (codePages >> set.bit) & 1)
            return set.charset;
    }
    return codePages & 1 ? 0 : 1;
}

bool IsFontFileName(const std::string& value)
{
    const std::string v = core::LowerAscii(value);
    for (const char* end : {".ttf", ".otf", ".ttc"}) {
        // A bare ".ttf" is no file name here: something must stand before the extension.
        if (v.size() > 4 && v.compare(v.size() - 4, 4, end) == 0)
            return true;
    }
    return false;
}

// Returns "" on success, else the reason. info is reset first but filled along the way, so
// collection may already be set when a reason comes back.
std::string ReadFont(const uint8_t* data, size_t size, Info& info)
{
    info = Info();
    if (size > kMaxBytes)
        return "larger than 32 MiB";
    if (size < 12)
        return "too short for a font";
    uint64_t start = 0;
    if (U32(data) == 0x74746366) { // 'ttcf': the first font of the collection
        // Offset 8 holds the number of fonts and is readable with the 12 bytes already assured;
        // the first font's offset at 12 needs 16.
        if (U32(data + 8) == 0 || size < 16)
            return "a font collection without fonts";
        start = U32(data + 12);
        info.collection = true;
        if (start + 12 > size)
            return "a font collection whose first font lies beyond the file";
    }
    const uint8_t* sfnt = data + start;
    const uint32_t version = U32(sfnt);
    const bool outlines = version == 0x00010000 || version == 0x74727565; // 1.0, 'true'
    const bool cff = version == 0x4F54544F;                               // 'OTTO'
    if (!outlines && !cff)
        return "not a TrueType or OpenType font";
    const uint64_t count = U16(sfnt + 4);
    // The directory is 12 bytes plus 16 per table and must fit before any entry is read.
    if (count == 0 || start + 12 + 16 * count > size)
        return "its table directory is cut short";
    Table head, name, cmap, os2, glyf, loca, cffTable;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* entry = sfnt + 12 + 16 * i;
        Table t;
        t.offset = U32(entry + 8);
        t.length = U32(entry + 12);
        t.found = true;
        // Applies to unknown tables as well, so one bad entry refuses the font. Later reads depend
        // on it and need to check lengths alone.
        if (t.offset + t.length > size)
            return "a table lies beyond the end of the file";
        switch (U32(entry)) {
        case 0x68656164:
            head = t;
            break; // head
        case 0x6E616D65:
            name = t;
            break; // name
        case 0x636D6170:
            cmap = t;
            break; // cmap
        case 0x4F532F32:
            os2 = t;
            break; // OS/2
        case 0x676C7966:
            glyf = t;
            break; // glyf
        case 0x6C6F6361:
            loca = t;
            break; // loca
        case 0x43464620:
            cffTable = t;
            break; // 'CFF '
        case 0x43464632:
            cffTable = t;
            break; // CFF2
        default:
            break;
        }
    }
    // The order matters: the length is tested before the magic number at offset 12 is read.
    if (!head.found || head.length < 54 || U32(data + head.offset + 12) != 0x5F0F3CF5)
        return "its head table is missing or damaged";
    if (!cmap.found || cmap.length < 4)
        return "it has no character map (cmap)";
    if (cff ? !cffTable.found : !(glyf.found && loca.found))
        return "it has no glyph outlines";
    if (!name.found)
        return "it has no name table";
    info.family = Family(data, name);
    if (info.family.empty())
        return "its name table names no family";
    // The code page bits came with version 1 of OS/2. They sit at 78 to 85, hence the length of
    // 86; an older or shorter table leaves codePages as the reset set it, and the font is still
    // accepted.
    if (os2.found && os2.length >= 86 && U16(data + os2.offset) >= 1)
        info.codePages = U32(data + os2.offset + 78);
    return "";
}

} // namespace font

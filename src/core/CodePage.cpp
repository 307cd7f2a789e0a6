/*
 * Converts text between UTF-8 and code page 932 and checks or measures UTF-8. Utf8Length is the
 * one decoder, and the loops over UTF-8 text advance by the length it returns. Both conversions go
 * through code points: Cp932ToUnicode reads the double-byte table, and UnicodeToCp932 reads an
 * inverse built from it on first use. A character without a counterpart makes the whole conversion
 * return nullopt instead of being replaced.
 */
#include "CodePage.h"

#include "Cp932Table.h"

#include <vector>

namespace core {

bool IsCp932LeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsCp932TrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Returns the bytes of the character at the position, or 0 when it is malformed, in which case
// codePoint is left unset. The position must lie inside the text.
size_t Utf8Length(const std::string& text, size_t at, uint32_t* codePoint)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length;
    uint32_t value;
    if (lead < 0x80) {
        *codePoint = lead;
        // Lead bytes 0x80 to 0xC1 fall through to the 0 below: they are continuation bytes or
        // could only start overlong forms.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // Tested before the loop so that a character cut off at the end is not read past the text.
    if (text.size() - at < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes E0 80 80 decode to 0, below the 0x800 that three bytes must reach, and are
    // refused.
    if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    *codePoint = value;
    return length;
}

size_t Utf16Length(const std::string& text)
{
    size_t units = 0;
    for (size_t at = 0; at < text.size();) {
        uint32_t c = 0;
        const size_t length = Utf8Length(text, at, &c);
        // Four bytes stand for a character past U+FFFF, which takes a surrogate pair. A malformed
        // byte counts as one unit and is stepped over singly, so the loop always ends.
        units += length == 4 ? 2 : 1;
        at += length ? length : 1;
    }
    return units;
}

bool IsUtf8(const std::string& text)
{
    uint32_t ignored;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8Length(text, at, &ignored);
        if (!length)
            return false;
        at += length;
    }
    return true;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        c = LowerAscii(c);
    return text;
}

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        c = UpperAscii(c);
    return text;
}

// Expects a valid code point, as nothing is checked here. U+3042 takes the three-byte branch and
// becomes E3 81 82.
void AppendUtf8(std::string& text, uint32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

// Closes the gap between the two lead-byte ranges: 0x9F gives row 0x1E and 0xE0 row 0x1F. Other
// bytes give -1.
int LeadIndex(unsigned lead)
{
    if (lead >= 0x81 && lead <= 0x9F)
        return static_cast<int>(lead - 0x81);
    if (lead >= 0xE0 && lead <= 0xFC)
        return static_cast<int>(lead - 0xE0 + 0x1F);
    return -1;
}

// The inverse of the table, made once. Of two codes for one character Windows takes the lower,
// except that the NEC-selected IBM rows (0xED, 0xEE) give way to IBM's own (0xFA-0xFC).
const std::vector<uint16_t>& EncodeTable()
{
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> codes(0x10000, 0);
        const auto rank = [](uint32_t code) {
            // Adding 0x10000 puts these rows behind all other codes: 0xED40 ranks as 0x1ED40,
            // above 0xFA5C.
            return (code >> 8 == 0xED || code >> 8 == 0xEE ? 0x10000 : 0) + code;
        };
        for (uint32_t code = 0; code < 0x10000; ++code) {
            const uint32_t c = Cp932ToUnicode(code);
            // 0 means no character, so these codes stay out of the inverse; it also leaves entry 0
            // at 0.
            if (c == 0 || c > 0xFFFF)
                continue;
            if (codes[c] == 0 || rank(code) < rank(codes[c]))
                codes[c] = static_cast<uint16_t>(code);
        }
        // Windows writes these private-use characters as single bytes but reads the bytes as
        // no character.
        codes[0xF8F0] = 0xA0;
        codes[0xF8F1] = 0xFD;
        codes[0xF8F2] = 0xFE;
        codes[0xF8F3] = 0xFF;
        return codes;
    }();
    return table;
}

} // namespace

// Takes a single byte or lead << 8 | trail and returns 0 for a code without a character. Code 0
// itself also gives 0, so callers must tell the two apart.
uint32_t Cp932ToUnicode(uint32_t code)
{
    if (code <= 0x80)
        return code;
    // The half-width block has the same order as the bytes: 0xB1 gives 0xFF61 + 0x10 = 0xFF71.
    if (code >= 0xA1 && code <= 0xDF)
        return 0xFF61 + (code - 0xA1); // half-width katakana
    if (code < 0x100 || code > 0xFFFF)
        return 0;
    const int lead = LeadIndex(code >> 8);
    const unsigned trail = code & 0xFF;
    if (lead < 0 || trail < 0x40 || trail > 0xFC)
        return 0;
    return kCp932DoubleBytes[lead][trail - 0x40];
}

uint32_t UnicodeToCp932(uint32_t codePoint)
{
    return codePoint < 0x10000 ? EncodeTable()[codePoint] : 0;
}

std::optional<std::string> Utf8ToCp932(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t c = 0;
        const size_t length = Utf8Length(text, at, &c);
        if (!length)
            return std::nullopt;
        at += length;
        const uint32_t code = UnicodeToCp932(c);
        // U+0000 properly converts to 0; for any other character 0 means it has no code.
        if (code == 0 && c != 0)
            return std::nullopt;
        // The lead byte goes first, the order in which Cp932ToUtf8 reads it back.
        if (code > 0xFF)
            out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

std::optional<std::string> Cp932ToUtf8(const std::string& text)
{
    std::string out;
    // Two bytes usually become three in UTF-8. Half-width katakana grow from one to three, and the
    // string then enlarges itself.
    out.reserve(text.size() * 3 / 2);
    for (size_t at = 0; at < text.size();) {
        uint32_t code = static_cast<unsigned char>(text[at++]);
        if (IsCp932LeadByte(static_cast<unsigned char>(code))) {
            // A lead byte at the very end has no trail byte, so the text is refused.
            if (at == text.size())
                return std::nullopt;
            code = code << 8 | static_cast<unsigned char>(text[at++]);
        }
        const uint32_t c = Cp932ToUnicode(code);
        if (c == 0 && code != 0)
            return std::nullopt;
        AppendUtf8(out, c);
    }
    return out;
}

} // namespace core

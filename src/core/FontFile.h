#pragma once

// TrueType and OpenType font files, as a disc packs them for the words on its buttons
// (fonts\Menu.ttf): the one reader that tells a font from anything else and finds the family
// name the system knows it by. Bounded: every table and record is checked against the bytes
// there before it is read. Portable.

#include <cstddef>
#include <cstdint>
#include <string>

namespace font {

// A font the menu loads into memory: larger files (whole CJK families) are refused.
constexpr uint64_t kMaxBytes = 32u << 20;

struct Info {
    std::string family; // UTF-8: the Windows family name (name 1), else the Macintosh one
    // OS/2's ulCodePageRange1: bit 0 Latin 1 (1252), bit 17 Japanese (932) ...; 0 when the
    // font does not say.
    uint32_t codePages = 0;
    bool collection = false; // a .ttc: its first font was read
};

// The font, or why the bytes are no font the menu can use in the publisher's words ("" and
// the info filled when they are).
std::string ReadFont(const uint8_t* data, size_t size, Info& info);

// The GDI character set to ask a font of the program's own for (a private font is matched only
// by a set it has): the one of the system's ANSI code page where the font covers it, else
// Western (ANSI_CHARSET, 0) where it covers Latin 1, else DEFAULT_CHARSET (1).
int CharsetFor(uint32_t codePages, unsigned ansiCodePage);

// Whether a [Words] Font= value names a file to pack (.ttf, .otf, .ttc) rather than a font of
// the system.
bool IsFontFileName(const std::string& value);

} // namespace font

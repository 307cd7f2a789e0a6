#pragma once

// Code page 932 classification, for the tool and the fuzz targets (the program itself asks
// the system for the active code page's lead bytes), and the one UTF-8 reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace core {

bool IsCp932LeadByte(unsigned char byte);
bool IsCp932TrailByte(unsigned char byte);

// The length of the UTF-8 character at text[at] (1 to 4), 0 when it is not well formed: no
// overlong form, no surrogate, nothing past U+10FFFF. codePoint receives its value.
size_t Utf8Length(const std::string& text, size_t at, uint32_t* codePoint);
// True for text that is well-formed UTF-8 throughout.
bool IsUtf8(const std::string& text);
// The UTF-16 units of UTF-8 text (a character past U+FFFF takes two): what Joliet's names and
// labels are counted in. A byte that starts no character counts as one.
size_t Utf16Length(const std::string& text);

// The UTF-8 form of a code point up to U+10FFFF, appended.
void AppendUtf8(std::string& text, uint32_t codePoint);

// Code page 932 exactly as Windows converts it without best fit, the same in every build: a
// character without its own code (U+00A5 YEN SIGN, U+2212 MINUS SIGN, ...) is refused, never
// replaced by a look-alike. Of the characters with two codes Windows' choice is made.
// The UTF-8 text in code page 932; nothing when it is not UTF-8 or holds such a character.
std::optional<std::string> Utf8ToCp932(const std::string& text);
// Code page 932 text as UTF-8; nothing at a byte or pair that is no character.
std::optional<std::string> Cp932ToUtf8(const std::string& text);
// The character of one code (a byte below 0x100, else lead << 8 | trail); 0 for none.
uint32_t Cp932ToUnicode(uint32_t code);
// The code of a character (a byte below 0x100, else two bytes); 0 for none (U+0000 is 0 too).
uint32_t UnicodeToCp932(uint32_t codePoint);

// ASCII letters folded, every other byte as it is: how Windows compares names and keys, and
// never the C library's locale.
inline char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
inline char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}
std::string LowerAscii(std::string text);
std::string UpperAscii(std::string text);

// Lead-byte test handed to the readers: the system's in the program, code page 932's here.
using LeadByteTest = bool (*)(unsigned char);

} // namespace core

#pragma once

// Code page 932 classification, for the tool and the fuzz targets (the program itself asks
// the system for the active code page's lead bytes), and the one UTF-8 reader.

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

bool IsCp932LeadByte(unsigned char byte);
bool IsCp932TrailByte(unsigned char byte);

// The length of the UTF-8 character at text[at] (1 to 4), 0 when it is not well formed: no
// overlong form, no surrogate, nothing past U+10FFFF. codePoint receives its value.
size_t Utf8Length(const std::string& text, size_t at, uint32_t* codePoint);
// True for text that is well-formed UTF-8 throughout.
bool IsUtf8(const std::string& text);

// Lead-byte test handed to the readers: the system's in the program, code page 932's here.
using LeadByteTest = bool (*)(unsigned char);

} // namespace core

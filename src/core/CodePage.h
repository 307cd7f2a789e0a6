#pragma once

// Code page 932 classification, for the tool and the fuzz targets: the program itself asks
// the system for the active code page's lead bytes.

namespace core {

bool IsCp932LeadByte(unsigned char byte);
bool IsCp932TrailByte(unsigned char byte);

// Lead-byte test handed to the readers: the system's in the program, code page 932's here.
using LeadByteTest = bool (*)(unsigned char);

} // namespace core

#pragma once

// The names Windows can hold in its folders, as a disc must have them. Portable: no Win32.

#include <string>

namespace names {

// Why Windows cannot hold this file or folder name (one path component, in the bytes it will
// have on the disc), or "" when it can: a character Windows forbids (control characters,
// < > : " / \ | ? *), a trailing dot or blank, a device name (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, CONIN$ ..., see IsDeviceName), an empty name.
std::string WindowsNameProblem(const std::string& name);

// A name Windows opens as a device whatever folder it is in: CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, COM¹-³ and LPT¹-³ (in UTF-8 or as Western code page bytes), CONIN$, CONOUT$,
// CLOCK$, also with an extension or blanks before it ("nul.txt", "COM1 .x"); in any case of
// letters.
bool IsDeviceName(const std::string& name);

// The form under which Windows compares names: ASCII letters in lower case.
std::string FoldCase(std::string name);

// Joliet holds at most this many UTF-16 characters of a name; libisofs cuts longer ones.
constexpr size_t kJolietNameLength = 103;

} // namespace names

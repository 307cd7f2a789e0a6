#pragma once

#include "OCString.h"

// Folders the system knows in UTF-16 (the user's temporary folder, the program's own) in a
// form the ANSI calls can use: as they are when the ANSI code page holds every character,
// else their short (8.3) form. A user profile C:\Users\José on a Japanese system, or a
// Japanese folder on a Western one, would otherwise come out with '?' in it. The 9x family
// has only ANSI names and keeps the ANSI calls.

// The ANSI form of a wide path; false when neither it nor its short form fits the code page.
bool ToAnsiPath(const wchar_t* path, OCString& out);
// The temporary folder, without a trailing backslash. False when no usable form exists.
bool GetAnsiTempFolder(OCString& out);
// The full path of a module's file (null: the program's own). False when no usable form
// exists; out then holds the ANSI call's own answer.
bool GetAnsiModulePath(OCString& out, HMODULE module);

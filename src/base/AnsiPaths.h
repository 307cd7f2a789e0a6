#pragma once

#include "OCString.h"

// Folders the system knows in UTF-16 (the user's temporary folder, the program's own) in a
// form the ANSI calls can use: as they are when the ANSI code page holds every character,
// else their short (8.3) form. A user profile C:\Users\José on a Japanese system, or a
// Japanese folder on a Western one, would otherwise come out with '?' in it. The 9x family
// has only ANSI names and keeps the ANSI calls.

// Why a path has no form the ANSI calls can use.
enum class PathFault {
    None,
    Unrepresentable, // a character the code page lacks, and no short form
    TooLong,         // MAX_PATH or longer, and no short form that is shorter
};

// The ANSI form of a wide path, shorter than MAX_PATH: as it is where the code page holds it
// and it fits, else its short (8.3) form. False when neither will do; *fault says why.
bool ToAnsiPath(const wchar_t* path, OCString& out, PathFault* fault = nullptr);
// An ANSI path made usable for the ANSI calls: unchanged when shorter than MAX_PATH, else its
// short form. False, with the path unchanged, when the path has no such form.
bool FitAnsiPath(OCString& path);
// The temporary folder, without a trailing backslash. False when no usable form exists.
bool GetAnsiTempFolder(OCString& out, PathFault* fault = nullptr);
// The temporary folder as GetTempPathA names it, without its trailing backslash, usable or not.
void GetPlainTempFolder(OCString& out);
// The full path of a module's file (null: the program's own). False when no usable form
// exists; out then holds the ANSI call's own answer.
bool GetAnsiModulePath(OCString& out, HMODULE module, PathFault* fault = nullptr);
// The full path of a module's file (null: the program's own) in its usable form; the length.
DWORD GetModulePath(OCString& out, HMODULE module);
// The folder of a module's file (null: the program's own), without a trailing backslash.
void GetModuleFolder(OCString& folder, HMODULE module);

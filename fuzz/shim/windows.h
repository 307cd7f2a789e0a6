#pragma once

// The few Win32 names the string class uses, for its native fuzz target only: code page 932
// stepping as the system does it (CharNextA, CharPrevA), no message boxes.

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef unsigned char BYTE;
typedef int BOOL;
typedef void* HWND;
#define MB_TOPMOST 0x00040000L

inline UINT GetACP()
{
    return 932;
}
inline BOOL IsDBCSLeadByte(BYTE b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
inline char* CharNextA(const char* p)
{
    if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1])
        return const_cast<char*>(p + 2);
    return const_cast<char*>(*p ? p + 1 : p);
}
inline char* CharPrevA(const char* start, const char* p)
{
    while (*start && start < p) {
        const char* next = CharNextA(start);
        if (next >= p)
            break;
        start = next;
    }
    return const_cast<char*>(start);
}
inline int lstrlenA(const char* s)
{
    return s ? static_cast<int>(std::strlen(s)) : 0;
}
inline int __mingw_vsnprintf(char* out, size_t size, const char* format, va_list args)
{
    return std::vsnprintf(out, size, format, args);
}

#pragma once

#include <windows.h>

#include <string>

// Conversions between the texts' encodings: UTF-8 (language packs, the program's own texts),
// the ANSI code pages, and UTF-16 (what the wide-character functions show).

// UTF-16 from bytes of a code page (CP_UTF8, 932, CP_ACP). Empty when the system cannot convert.
std::wstring WideFrom(const std::string& text, UINT codePage);
// Bytes of a code page from UTF-16. False when a character has no form there (nothing is
// replaced by '?' or a look-alike).
bool NarrowTo(const std::wstring& text, UINT codePage, std::string& out);

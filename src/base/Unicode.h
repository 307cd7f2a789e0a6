#pragma once

#include <windows.h>

#include <string>

// Conversions between the texts' encodings: UTF-8 (language packs, the program's own texts),
// the ANSI code pages, and UTF-16 (what the wide-character functions show).

// UTF-16 from bytes of a code page (CP_UTF8, 932, CP_ACP). Empty when the text cannot be
// converted. UTF-8 is read by the core, never by the system.
std::wstring WideFrom(const std::string& text, UINT codePage);
// UTF-16 from well-formed UTF-8 (empty for anything else), on any Windows.
std::wstring WideFromUtf8(const std::string& text);
// Bytes of a code page from UTF-16. False when a character has no form there (nothing is
// replaced by '?' or a look-alike).
bool NarrowTo(const std::wstring& text, UINT codePage, std::string& out);

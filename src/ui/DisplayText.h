#pragma once

#include <windows.h>

#include <string>

// Texts reach the screen in UTF-16 on the NT family, so that any script reads right whatever
// the system's ANSI code page (a German pack on a Japanese Windows, the program's Japanese
// words on a Western one); the 9x family has only the ANSI functions and gets the text in its
// ANSI code page (the language chosen for it holds every character there).

// True where the texts go through the wide-character functions: the NT family.
bool ShowsTextAsUtf16();
// MessageBoxW, or MessageBoxA with both texts in the ANSI code page.
int ShowWideText(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);
// The window's text as UTF-16, also for a window the ANSI functions made.
void SetWindowWideText(HWND window, const std::wstring& text);
// Code page 932 bytes (the settings' title and buttons' names) as above; on the 9x family the
// bytes as they are.
void SetWindowTextFrom932(HWND window, const char* text);

// DrawTextW on the NT family, DrawTextA with the text in the ANSI code page on the 9x family.
int DrawWideText(HDC dc, const std::wstring& text, RECT* rect, UINT format);
// A button's name drawn inside rect, centred: in the font as large as fits up to the base
// font's size (not below half of it), on as many lines as its words need; a name that fits in
// none ends in an ellipsis on one line, never cut off mid-word without one.
void DrawFittedText(HDC dc, const std::wstring& text, const RECT& rect, HFONT base);

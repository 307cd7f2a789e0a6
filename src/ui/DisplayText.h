#pragma once

#include "core/TextFit.h"

#include <windows.h>

#include <map>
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
// UTF-8 of a UTF-16 text, pairs of surrogates as one character.
std::string Utf8Of(const std::wstring& text);

// Text measured as the system draws it (DrawWideText), in a font at any size: for the core's
// fitting rule. The fonts it makes are kept until it goes.
class GdiMeasure : public fit::Measure {
public:
    GdiMeasure(HDC dc, const LOGFONTA& font) : dc(dc), font(font) {}
    GdiMeasure(const GdiMeasure&) = delete;
    GdiMeasure& operator=(const GdiMeasure&) = delete;
    ~GdiMeasure() override;
    int Width(const std::string& text, int size) override;
    int LineHeight(int size) override;
    // The font at that size, selected into the context until the next call.
    void Select(int size);

private:
    HDC dc;
    LOGFONTA font;
    std::map<int, HFONT> made;
    HGDIOBJ previous = nullptr;
};

// A button's name drawn inside rect by the core's fitting rule (core/TextFit.h), from the
// base font's size, in the context's colour.
void DrawFittedText(HDC dc, const std::wstring& text, const RECT& rect, HFONT base,
                    fit::Align align = fit::Align::Center);
void DrawFittedText(HDC dc, const std::wstring& text, const RECT& rect, const LOGFONTA& font,
                    fit::Align align);

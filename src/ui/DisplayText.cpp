#include "DisplayText.h"

#include "base/OCSystemInfo.h"
#include "base/SystemFunctions.h"
#include "base/Handles.h"
#include "base/Unicode.h"
#include "core/CodePage.h"

bool ShowsTextAsUtf16()
{
    return RunningPlatform() == Platform::NT;
}

namespace {

std::string Ansi(const std::wstring& text)
{
    std::string bytes;
    if (NarrowTo(text, CP_ACP, bytes))
        return bytes;
    // Never reached for a chosen language; still no question marks: what converts.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    bytes.assign(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &bytes[0], n, nullptr, nullptr);
    bytes.resize(lstrlenA(bytes.c_str()));
    return bytes;
}

} // namespace

int ShowWideText(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)
{
    const auto messageBox = User32Functions().messageBoxW;
    if (ShowsTextAsUtf16() && messageBox)
        return messageBox(owner, text.c_str(), caption.empty() ? nullptr : caption.c_str(), flags);
    const std::string ansiCaption = Ansi(caption);
    return MessageBoxA(owner, Ansi(text).c_str(), caption.empty() ? nullptr : ansiCaption.c_str(),
                       flags);
}

void SetWindowWideText(HWND window, const std::wstring& text)
{
    // Straight to the Unicode default procedure: SetWindowTextW on a window made by the ANSI
    // functions would pass the text through the ANSI code page on its way.
    const auto defWindowProc = User32Functions().defWindowProcW;
    if (ShowsTextAsUtf16() && defWindowProc) {
        defWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // A control's own procedure repaints after WM_SETTEXT; past it, a shown label would
        // keep its old words on the screen.
        InvalidateRect(window, nullptr, TRUE);
        return;
    }
    SetWindowTextA(window, Ansi(text).c_str());
}

void SetWindowTextFrom932(HWND window, const char* text)
{
    const std::wstring wide = WideFrom(text ? text : "", 932);
    if (ShowsTextAsUtf16() && (!wide.empty() || !text || !*text)) {
        SetWindowWideText(window, wide);
        return;
    }
    SetWindowTextA(window, text ? text : "");
}

int DrawWideText(HDC dc, const std::wstring& text, RECT* rect, UINT format)
{
    const auto drawTextW = User32Functions().drawTextW;
    if (ShowsTextAsUtf16() && drawTextW)
        return drawTextW(dc, text.c_str(), static_cast<int>(text.size()), rect, format);
    const std::string ansi = Ansi(text);
    return DrawTextA(dc, ansi.c_str(), static_cast<int>(ansi.size()), rect, format);
}

std::string Utf8Of(const std::wstring& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<uint16_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const uint32_t low = static_cast<uint16_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        core::AppendUtf8(out, c);
    }
    return out;
}

GdiMeasure::~GdiMeasure()
{
    if (previous)
        SelectObject(dc, previous);
    for (const auto& font : made)
        DeleteObject(font.second);
}

void GdiMeasure::Select(int size)
{
    HFONT& f = made[size];
    if (!f) {
        LOGFONTA sized = font;
        sized.lfHeight = -size;
        sized.lfWidth = 0;
        f = CreateFontIndirectA(&sized);
    }
    const HGDIOBJ was = SelectObject(dc, f);
    if (!previous)
        previous = was;
}

int GdiMeasure::Width(const std::string& text, int size)
{
    Select(size);
    RECT needed = {0, 0, 0, 0};
    DrawWideText(dc, WideFromUtf8(text), &needed, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return needed.right - needed.left;
}

int GdiMeasure::LineHeight(int size)
{
    Select(size);
    RECT needed = {0, 0, 0, 0};
    DrawWideText(dc, L"Ag", &needed, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return needed.bottom - needed.top;
}

void DrawFittedText(HDC dc, const std::wstring& text, const RECT& rect, const LOGFONTA& font,
                    fit::Align align)
{
    const int full = font.lfHeight < 0 ? -font.lfHeight : (font.lfHeight ? font.lfHeight : 12);
    GdiMeasure measure(dc, font);
    const fit::Fitted fitted = fit::FitText(Utf8Of(text), rect.right - rect.left,
                                            rect.bottom - rect.top, full, measure, align);
    measure.Select(fitted.size);
    for (const fit::Line& line : fitted.lines) {
        RECT place = {rect.left + line.x, rect.top + line.y, rect.right, rect.bottom};
        if (place.left < rect.left)
            place.left = rect.left;
        DrawWideText(dc, WideFromUtf8(line.text), &place, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
}

void DrawFittedText(HDC dc, const std::wstring& text, const RECT& rect, HFONT base,
                    fit::Align align)
{
    LOGFONTA font = {};
    if (!base || !GetObjectA(base, sizeof(font), &font))
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    DrawFittedText(dc, text, rect, font, align);
}

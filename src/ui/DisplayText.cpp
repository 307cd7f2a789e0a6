#include "DisplayText.h"

#include "base/OCSystemInfo.h"
#include "base/SystemFunctions.h"
#include "base/Handles.h"
#include "base/Unicode.h"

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

void DrawFittedText(HDC dc, const std::wstring& text, const RECT& rect, HFONT base)
{
    LOGFONTA font = {};
    if (!base || !GetObjectA(base, sizeof(font), &font))
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    const int full = font.lfHeight < 0 ? -font.lfHeight : (font.lfHeight ? font.lfHeight : 12);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int smallest = full / 2 > 6 ? full / 2 : 6;
    for (int size = full;; --size) {
        font.lfHeight = -size;
        OCGdiObject made(CreateFontIndirectA(&font));
        OCSelection chosen(dc, made.Get());
        RECT needed = {0, 0, width, 0};
        DrawWideText(dc, text, &needed, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        // A word wider than the button widens the rectangle: it would be cut.
        const bool fits = needed.right - needed.left <= width && needed.bottom <= height;
        if (fits) {
            RECT place = rect;
            place.top += (height - needed.bottom) / 2;
            DrawWideText(dc, text, &place, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
            return;
        }
        if (size <= smallest) {
            RECT place = rect;
            DrawWideText(dc, text, &place,
                         DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            return;
        }
    }
}

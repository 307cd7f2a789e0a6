#include "DisplayText.h"

#include "base/OCSystemInfo.h"
#include "base/SystemFunctions.h"

#include <vector>

namespace {

const UINT kTextCodePage = 932;

// False when the system cannot convert from code page 932 (no East Asian support).
bool Widen(const char* text, std::vector<wchar_t>& out)
{
    if (!text) {
        out.clear();
        return true;
    }
    const int n = MultiByteToWideChar(kTextCodePage, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return false;
    out.resize(static_cast<size_t>(n));
    return MultiByteToWideChar(kTextCodePage, 0, text, -1, out.data(), n) == n;
}

} // namespace

bool ShowsTextAsUtf16()
{
    OCSystemInfo info;
    return GetACP() != kTextCodePage && info.GetPlatform() == Platform::NT;
}

int ShowText(HWND owner, const char* text, const char* caption, UINT flags)
{
    if (ShowsTextAsUtf16()) {
        const auto messageBox = User32Functions().messageBoxW;
        std::vector<wchar_t> wideText, wideCaption;
        if (messageBox && Widen(text, wideText) && Widen(caption, wideCaption))
            return messageBox(owner, wideText.empty() ? nullptr : wideText.data(),
                              wideCaption.empty() ? nullptr : wideCaption.data(), flags);
    }
    return MessageBoxA(owner, text, caption, flags);
}

void SetWindowTextFrom932(HWND window, const char* text)
{
    if (ShowsTextAsUtf16()) {
        // Straight to the Unicode default procedure: SetWindowTextW on a window made by the
        // ANSI functions would pass the text through the ANSI code page on its way.
        const auto defWindowProc = User32Functions().defWindowProcW;
        std::vector<wchar_t> wide;
        if (defWindowProc && Widen(text, wide) && !wide.empty()) {
            defWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.data()));
            return;
        }
    }
    SetWindowTextA(window, text);
}

#include "DisplayText.h"

#include "base/OCSystemInfo.h"
#include "base/SystemFunctions.h"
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

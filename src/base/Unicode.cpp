#include "Unicode.h"

std::wstring WideFrom(const std::string& text, UINT codePage)
{
    if (text.empty())
        return std::wstring();
    const int n =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

bool NarrowTo(const std::wstring& text, UINT codePage, std::string& out)
{
    out.clear();
    if (text.empty())
        return true;
    const int length = static_cast<int>(text.size());
    // UTF-8 takes every character and knows no "default character".
    const bool utf8 = codePage == CP_UTF8;
    BOOL lossy = FALSE;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int n = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr,
                                utf8 ? nullptr : &lossy);
    if (n == 0 && !utf8) {
        // NT 4 and the 9x family know no WC_NO_BEST_FIT_CHARS.
        flags = 0;
        n = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, &lossy);
    }
    if (n <= 0 || lossy)
        return false;
    out.assign(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, &out[0], n, nullptr, nullptr);
    // A round trip shows a best-fit replacement that the flag did not stop.
    return utf8 || WideFrom(out, codePage) == text;
}

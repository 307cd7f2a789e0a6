#include "Unicode.h"

#include "core/CodePage.h"

std::wstring WideFromUtf8(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint32_t c = 0;
        const size_t length = core::Utf8Length(text, at, &c);
        if (!length)
            return std::wstring();
        at += length;
        if (c >= 0x10000) {
            wide += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(c);
        }
    }
    return wide;
}

std::wstring WideFrom(const std::string& text, UINT codePage)
{
    if (text.empty())
        return std::wstring();
    // Windows 95 converts no UTF-8 (NT 4 and 98 do): the core reads it on every system.
    if (codePage == CP_UTF8)
        return WideFromUtf8(text);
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

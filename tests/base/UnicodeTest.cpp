// UTF-8 is read by the program itself (Windows 95 has no conversion from it): the result is
// the system's own where the system has one.
#include "base/Unicode.h"

#include <gtest/gtest.h>

TEST(Unicode, Utf8ReadAsTheSystemReadsIt)
{
    const char* const cases[] = {
        "EXIT",
        "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC", // エラー
        "Caf\xC3\xA9 \xE2\x80\x93 Stra\xC3\x9F"
        "e",
        "\xD8\xA5\xD9\x86\xD9\x87\xD8\xA7\xD8\xA1", // Arabic
        "\xF0\x9F\x8E\xAE game",                    // beyond the BMP: a surrogate pair
        "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",             // U+FFFF, U+10FFFF
    };
    for (const char* text : cases) {
        wchar_t system[64] = {};
        const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, system, 64);
        ASSERT_GT(n, 0) << text;
        EXPECT_EQ(WideFrom(text, CP_UTF8), std::wstring(system)) << text;
    }
    EXPECT_EQ(WideFrom("\xF0\x9F\x8E\xAE", CP_UTF8).size(), 2u);
    // What is not UTF-8 gives nothing, never a part.
    for (const char* bad : {"a\xC3", "\xC0\xAF", "\xED\xA0\x80", "x\xFFy"})
        EXPECT_EQ(WideFrom(bad, CP_UTF8), L"") << bad;
}

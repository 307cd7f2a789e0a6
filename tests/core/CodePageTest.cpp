// Code page 932 of the core against the system's own conversion under the tests (Wine's,
// Windows' table): every byte and byte pair one way, every character of the BMP the other.
#include "core/CodePage.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

uint32_t SystemDecode(uint32_t code)
{
    char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const bool pair = code > 0xFF;
    WCHAR wide[4] = {};
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, pair ? bytes : bytes + 1,
                                      pair ? 2 : 1, wide, 4);
    return n == 1 ? wide[0] : 0;
}

uint32_t SystemEncode(uint32_t c)
{
    const WCHAR wide[1] = {static_cast<WCHAR>(c)};
    unsigned char bytes[4] = {};
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, 1,
                                      reinterpret_cast<char*>(bytes), 4, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return 0;
    return n == 1 ? bytes[0] : (bytes[0] << 8 | bytes[1]);
}

} // namespace

TEST(CodePage932, EveryCodeReadsAsTheSystemReadsIt)
{
    int differ = 0;
    for (uint32_t code = 1; code < 0x10000; ++code) {
        const bool single =
            code < 0x100 && !core::IsCp932LeadByte(static_cast<unsigned char>(code));
        const bool pair =
            code >= 0x8100 && core::IsCp932LeadByte(static_cast<unsigned char>(code >> 8));
        if (!single && !pair)
            continue;
        if (core::Cp932ToUnicode(code) != SystemDecode(code) && ++differ <= 10)
            ADD_FAILURE() << std::hex << "0x" << code << ": core U+" << core::Cp932ToUnicode(code)
                          << ", system U+" << SystemDecode(code);
    }
    EXPECT_EQ(differ, 0);
}

TEST(CodePage932, EveryCharacterIsWrittenAsTheSystemWritesIt)
{
    int differ = 0, written = 0;
    for (uint32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const uint32_t system = SystemEncode(c);
        written += system != 0;
        if (core::UnicodeToCp932(c) != system && ++differ <= 10)
            ADD_FAILURE() << std::hex << "U+" << c << ": core 0x" << core::UnicodeToCp932(c)
                          << ", system 0x" << system;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(written, 9000); // the system's table was really there
}

TEST(CodePage932, TextBothWays)
{
    const struct {
        const char* utf8;
        const char* cp932; // nullptr: refused
    } cases[] = {
        {"OC Demo", "OC Demo"},
        {"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", "\x83\x51\x81\x5B\x83\x80"}, // ゲーム
        {"\xEF\xBD\xB1", "\xB1"},                                             // half-width ｱ
        {"\xE2\x85\xB0", "\xFA\x40"}, // ⅰ: IBM's code, not NEC's 0xEEEF
        {"\xE2\x88\xB5", "\x81\xE6"}, // ∵: JIS's code, not 0x8799 or 0xFA5B
        {"\xE2\x85\xA0", "\x87\x54"}, // Ⅰ: NEC's row, not 0xFA4A
        // Look-alikes that other converters write and Windows refuses.
        {"OC\xC2\xA5"
         "Demo",
         nullptr},                     // ¥ would become a backslash
        {"\xE2\x80\xBE", nullptr},     // ‾ would become ~
        {"\xE3\x80\x9C", nullptr},     // 〜 (U+301C; Windows' is U+FF5E)
        {"\xE2\x88\x92", nullptr},     // − (U+2212; Windows' is U+FF0D)
        {"\xE2\x80\x96", nullptr},     // ‖
        {"\xE2\x80\x94", nullptr},     // — (U+2014; Windows' is U+2015)
        {"\xC2\xA2", nullptr},         // ¢
        {"\xC2\xA3", nullptr},         // £
        {"\xC2\xAC", nullptr},         // ¬
        {"caf\xC3\xA9", nullptr},      // é
        {"\xF0\x9F\x98\x80", nullptr}, // beyond the BMP
        {"a\xC3", nullptr},            // not UTF-8
    };
    for (const auto& c : cases) {
        const auto converted = core::Utf8ToCp932(c.utf8);
        if (!c.cp932) {
            EXPECT_FALSE(converted) << c.utf8;
            continue;
        }
        ASSERT_TRUE(converted) << c.utf8;
        EXPECT_EQ(*converted, c.cp932) << c.utf8;
        EXPECT_EQ(core::Cp932ToUtf8(c.cp932).value_or("?"), c.utf8);
    }
    // A lead byte at the end, and a pair that is no character.
    EXPECT_FALSE(core::Cp932ToUtf8("ab\x83"));
    EXPECT_FALSE(core::Cp932ToUtf8("\x85\x40"));
}

/*
 * Checks the path helpers, above all with code page 932 text, where a character's second byte can
 * be 0x5C, the value of a backslash, so separators must be looked for by whole characters.
 */
#include "base/AnsiPaths.h"
#include "base/OCPath.h"

#include <gtest/gtest.h>

#include <string>

TEST(OCPath, EndsWithBackslash)
{
    EXPECT_FALSE(EndsWithBackslash(nullptr));
    EXPECT_FALSE(EndsWithBackslash(""));
    EXPECT_TRUE(EndsWithBackslash("D:\\"));
    EXPECT_TRUE(EndsWithBackslash("D:\\dir\\"));
    EXPECT_FALSE(EndsWithBackslash("D:\\dir"));
    EXPECT_FALSE(EndsWithBackslash("D:\\\x95\x5C")); // ends in a double-byte character
}

TEST(OCPath, GetDirectory)
{
    // The result is the text before the last backslash; a path without one, or ending in one,
    // comes back unchanged.
    struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"D:\\setup\\install.exe", "D:\\setup"},
        {"D:\\install.exe", "D:"},
        {"install.exe", "install.exe"},
        {"D:\\a\\", "D:\\a\\"},
        {"D:\\a\\b.exe", "D:\\a"},
        {"D:\\\x95\x5C\\x", "D:\\\x95\x5C"},
        {"D:\\dir\x95\x5Cx", "D:"}, // the trail byte is no separator
    };
    for (const auto& c : cases) {
        OCPath path;
        path.Assign(c.path);
        OCString folder;
        path.GetDirectory(folder);
        EXPECT_EQ(std::string(folder.GetText()), c.folder) << c.path;
    }
}

TEST(OCPath, GetModulePathNamesTheRunningProgram)
{
    OCString path;
    const DWORD n = GetModulePath(path, nullptr);
    // 320 is the capacity OCString gives for a request of 260, which is MAX_PATH.
    EXPECT_EQ(path.GetCapacity(), 320);
    char expected[MAX_PATH];
    GetModuleFileNameA(nullptr, expected, MAX_PATH);
    EXPECT_EQ(std::string(path.GetText()), expected);
    EXPECT_EQ(n, static_cast<DWORD>(lstrlenA(expected)));
}

#include "base/AnsiPaths.h"
#include "base/FileQueries.h"
#include "base/OCSystemInfo.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(FileQueries, IsAbsolutePath)
{
    struct {
        const char* path;
        bool absolute;
    } cases[] = {{"\\dir", true}, {"D:x", true}, {"D:\\x", true}, {"dir\\x", false},
                 {"", false},     {"x", false},  {"\x95:", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
    EXPECT_FALSE(IsAbsolutePath(nullptr));
}

TEST(FileQueries, CreateDirectoryTreeAbsoluteAndRelative)
{
    ScopedTempFolder folder("tree");
    const std::string absolute = folder / "a\\b\\表\\c";
    CreateDirectoryTree(absolute.c_str());
    EXPECT_TRUE(FileExists(absolute.c_str()));

    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(folder.Path().c_str());
    CreateDirectoryTree("rel\\sub\\\\deeper\\");
    CreateDirectoryTree("\\lead\\x");  // a leading backslash stays relative
    SetCurrentDirectoryA(previous);
    EXPECT_TRUE(FileExists((folder / "rel\\sub\\deeper").c_str()));
    EXPECT_TRUE(FileExists((folder / "lead\\x").c_str()));
}

TEST(FileQueries, FileExistsAndOnVolume)
{
    ScopedTempFolder folder("exists");
    WriteWholeFile(folder / "f.txt", "x");
    EXPECT_TRUE(FileExists((folder / "f.txt").c_str()));
    EXPECT_TRUE(FileExists(folder.Path().c_str()));  // folders count
    EXPECT_FALSE(FileExists((folder / "missing").c_str()));
    EXPECT_TRUE(FileExistsOnVolume((folder / "f.txt").c_str()));
    EXPECT_FALSE(FileExistsOnVolume((folder / "missing").c_str()));

    // A drive letter with no volume behind it answers false before any attribute query.
    char unused = 0;
    for (char letter = 'K'; letter <= 'P' && !unused; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR)
            unused = letter;
    }
    ASSERT_NE(unused, 0);
    EXPECT_FALSE(FileExistsOnVolume((std::string(1, unused) + ":\\x").c_str()));
}

TEST(FileQueries, FindDriveWalksCdRomDrivesDownwards)
{
    // The test script declares CD-ROM drives in the prefix and names them here.
    const char* declared = std::getenv("OC_TEST_CDROMS");
    ASSERT_TRUE(declared && std::string(declared) == "EQ")
        << "expects CD-ROM drives E: and Q: (set up by scripts/test)";
    EXPECT_EQ(FindDrive(DRIVE_CDROM, -1, nullptr, nullptr), 16);
    EXPECT_EQ(FindDrive(DRIVE_CDROM, 16, nullptr, nullptr), 4);
    EXPECT_EQ(FindDrive(DRIVE_CDROM, 4, nullptr, nullptr), -1);

    // With a name, only a drive that holds it matches.
    const std::string marker = "oc-marker-" + std::to_string(GetCurrentProcessId());
    WriteWholeFile("E:\\" + marker, "x");
    EXPECT_EQ(FindDrive(DRIVE_CDROM, -1, nullptr, marker.c_str()), 4);
    DeleteFileA(("E:\\" + marker).c_str());
    EXPECT_EQ(FindDrive(DRIVE_CDROM, -1, nullptr, marker.c_str()), -1);
}

TEST(OCSystemInfo, PlatformFollowsTheWindowsVersion)
{
    OCSystemInfo info;
    EXPECT_EQ(info.GetPlatform(), 2);

    // Wine reads the version once per process: ask a child under a Windows 98 setting.
    const std::string probe = ModuleFolder() + "\\platform_probe.exe";
    {
        ScopedRegKey win98(HKEY_CURRENT_USER,
                           "Software\\Wine\\AppDefaults\\platform_probe.exe");
        win98.SetString("Version", "win98");
        const ProcessResult result = RunProcess("\"" + probe + "\"", "");
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.exitCode, 1u);
    }
    const ProcessResult result = RunProcess("\"" + probe + "\"", "");
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exitCode, 2u);
}

TEST(AnsiPaths, ShortFormWhereTheCodePageCannotHoldAName)
{
    ScopedTempFolder folder("ansi");
    wchar_t base[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, folder.Path().c_str(), -1, base, MAX_PATH);
    struct {
        std::wstring name;
        bool usable;
    } cases[] = {
        {L"plain", true},
        {L"\u30b2\u30fc\u30e0", true},  // Japanese: the code page holds it as it is
        {L"Jos\u00e9", true},           // only through its short form
    };
    for (const auto& c : cases) {
        const std::wstring path = std::wstring(base) + L"\\" + c.name;
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
        OCString ansi;
        EXPECT_EQ(ToAnsiPath(path.c_str(), ansi), c.usable);
        EXPECT_EQ(std::string(ansi.GetText()).find('?'), std::string::npos) << ansi.GetText();
        EXPECT_NE(GetFileAttributesA(ansi.GetText()), INVALID_FILE_ATTRIBUTES) << ansi.GetText();
    }
    // No file, so no short form to fall back on.
    OCString missing;
    EXPECT_FALSE(ToAnsiPath((std::wstring(base) + L"\\gone\u00e9").c_str(), missing));
}

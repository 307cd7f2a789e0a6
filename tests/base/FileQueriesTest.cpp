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
    CreateDirectoryTree("\\lead\\x"); // a leading backslash stays relative
    SetCurrentDirectoryA(previous);
    EXPECT_TRUE(FileExists((folder / "rel\\sub\\deeper").c_str()));
    EXPECT_TRUE(FileExists((folder / "lead\\x").c_str()));
}

TEST(FileQueries, FileExistsAndOnVolume)
{
    ScopedTempFolder folder("exists");
    WriteWholeFile(folder / "f.txt", "x");
    EXPECT_TRUE(FileExists((folder / "f.txt").c_str()));
    EXPECT_TRUE(FileExists(folder.Path().c_str())); // folders count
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
    EXPECT_EQ(info.GetPlatform(), Platform::NT);

    // Wine reads the version once per process: ask a child under a Windows 98 setting.
    const std::string probe = ModuleFolder() + "\\platform_probe.exe";
    {
        ScopedRegKey win98(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\platform_probe.exe");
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
        {L"\u30b2\u30fc\u30e0", true}, // Japanese: the code page holds it as it is
        {L"Jos\u00e9", true},          // only through its short form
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

TEST(AnsiPaths, ShortFormWherePathsPassMaxPath)
{
    ScopedTempFolder folder("deep");
    const auto longWide = [](const std::string& path) {
        return L"\\\\?\\" + std::wstring(path.begin(), path.end());
    };
    std::string deep = folder.Path();
    while (deep.size() < 300) {
        deep += "\\" + std::string(50, 'd');
        ASSERT_TRUE(CreateDirectoryW(longWide(deep).c_str(), nullptr));
    }
    // The folder itself and a file path inside it: usable through their short forms.
    HANDLE file = CreateFileW(longWide(deep + "\\setup.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "x", 1, &written, nullptr);
    CloseHandle(file);
    OCString fitted;
    fitted.Assign((deep + "\\setup.exe").c_str());
    ASSERT_TRUE(FitAnsiPath(fitted));
    EXPECT_LT(fitted.length, MAX_PATH);
    EXPECT_EQ(ReadWholeFile(fitted.GetText()), "x");

    std::wstring wide(deep.begin(), deep.end());
    OCString ansi;
    PathFault fault = PathFault::Unrepresentable;
    ASSERT_TRUE(ToAnsiPath(wide.c_str(), ansi, &fault));
    EXPECT_EQ(fault, PathFault::None);
    EXPECT_LT(ansi.length, MAX_PATH);
    EXPECT_NE(GetFileAttributesA(ansi.GetText()), INVALID_FILE_ATTRIBUTES) << ansi.GetText();

    // Nothing there, so no short form: too long, said as such; the path is left as it was.
    OCString gone;
    gone.Assign((deep + "\\gone\\setup.exe").c_str());
    EXPECT_FALSE(FitAnsiPath(gone));
    EXPECT_EQ(std::string(gone.GetText()), deep + "\\gone\\setup.exe");
    const std::wstring missing = wide + L"\\gone";
    EXPECT_FALSE(ToAnsiPath(missing.c_str(), ansi, &fault));
    EXPECT_EQ(fault, PathFault::TooLong);
    // Removed through the short forms, which ScopedTempFolder's removal cannot reach past.
    for (std::string path = deep; path.size() > folder.Path().size();
         path = path.substr(0, path.rfind('\\'))) {
        OCString shortPath;
        shortPath.Assign(path.c_str());
        FitAnsiPath(shortPath);
        if (path == deep)
            DeleteFileA((std::string(shortPath.GetText()) + "\\setup.exe").c_str());
        RemoveDirectoryA(shortPath.GetText());
    }
}

#include "MenuDriver.h"

#include "core/RgbPicture.h"

#include "PictureFixtures.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

const POINT kButtonPositions[5] = {{238, 147}, {245, 173}, {257, 199}, {268, 225}, {279, 251}};

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The default input-method windows (class "IME") of a process's threads.
int InputMethodWindows(DWORD process)
{
    int count = 0;
    HWND window = nullptr;
    while ((window = FindWindowExA(nullptr, window, "IME", nullptr))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        count += owner == process;
    }
    return count;
}

} // namespace

TEST(Menu, AppearsAsThePicturesSayAndExits)
{
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr) << "no menu titled " << disc.WindowTitle();
    EXPECT_EQ(run.FirstInstanceExit(), 0u);

    RECT client;
    GetClientRect(run.Menu(), &client);
    EXPECT_EQ(client.right, kBackgroundSize.cx);
    EXPECT_EQ(client.bottom, kBackgroundSize.cy);

    RECT window, desktop;
    GetWindowRect(run.Menu(), &window);
    GetWindowRect(GetDesktopWindow(), &desktop);
    // Centred over the screen, its left edge on a multiple of 8 (the rounding moves it at most
    // 4 pixels).
    const long dx = (window.left + window.right) - (desktop.left + desktop.right);
    const long dy = (window.top + window.bottom) - (desktop.top + desktop.bottom);
    EXPECT_LE(std::labs(dx), 8) << window.left;
    EXPECT_LE(std::labs(dy), 1) << window.top;
    EXPECT_EQ(window.left % 8, 0);

    const POINT origin = run.ClientOrigin();
    for (int n = 0; n < 5; ++n) {
        RECT r;
        GetWindowRect(run.Button(kGameStart + n), &r);
        EXPECT_EQ(r.left - origin.x, kButtonPositions[n].x) << n;
        EXPECT_EQ(r.top - origin.y, kButtonPositions[n].y) << n;
        EXPECT_EQ(r.right - r.left, kButtonSize[n].cx) << n;
        EXPECT_EQ(r.bottom - r.top, kButtonSize[n].cy) << n;
    }
    EXPECT_FALSE(run.Visible(kGameStart));
    EXPECT_TRUE(run.Visible(kInstall));
    EXPECT_TRUE(run.Visible(kDirectX));
    EXPECT_FALSE(run.Visible(kUninstall));
    EXPECT_TRUE(run.Visible(kExit));

    EXPECT_TRUE(run.WaitForPixel(Offset(origin, 5, 5), kBackgroundColor));
    EXPECT_TRUE(run.WaitForPixel(run.ButtonCentre(kExit), PictureColor(4, 1)));
    // Active and painted, and no input method set up for it: the menu takes no text.
    EXPECT_EQ(GetForegroundWindow(), run.Menu());
    EXPECT_EQ(InputMethodWindows(run.ProcessId()), 0);

    run.Click(run.ButtonCentre(kExit));
    EXPECT_TRUE(WaitUntil([&] { return !Exists(disc.Place() + "install.pak"); }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return !Exists(disc.Place() + "DSETUP.dll"); }, 20000));
    EXPECT_FALSE(Exists(disc.Place() + "dsetup32.dll"));
}

namespace {

// The NT family's list of files to delete at the next restart.
std::vector<std::string> PendingDeletions()
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    char data[16384] = {};
    DWORD size = sizeof(data) - 2;
    if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr,
                         reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS) {
        for (const char* p = data; p < data + size && *p; p += lstrlenA(p) + 1) {
            names.push_back(p);
            p += lstrlenA(p) + 1; // the (empty) new name
            if (p >= data + size)
                break;
        }
    }
    RegCloseKey(key);
    return names;
}

void ClearPendingDeletions()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, "PendingFileRenameOperations");
        RegCloseKey(key);
    }
}

bool Contains(const std::vector<std::string>& names, const std::string& tail)
{
    for (const std::string& name : names) {
        if (name.size() >= tail.size() &&
            lstrcmpiA(name.substr(name.size() - tail.size()).c_str(), tail.c_str()) == 0)
            return true;
    }
    return false;
}

// The product's uninstall key, in the installer's registry view: a 32-bit installer writes
// the 32-bit one.
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OC Test";

// INSTALL clicked with the stand-in installer: true once GAMESTART shows.
bool InstallThroughTheMenu(const MenuRun& run)
{
    if (!run.WaitForButton(kInstall))
        return false;
    run.Click(run.ButtonCentre(kInstall));
    return WaitUntil([&] { return run.Visible(kGameStart); }, 20000) &&
           run.WaitForButton(kGameStart);
}

bool InstalledKeyExists()
{
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | view, &key) ==
            ERROR_SUCCESS) {
            RegCloseKey(key);
            return true;
        }
    }
    return false;
}

void PressEscape()
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

} // namespace

TEST(Menu, HoverHighlightsOneButtonAtATime)
{
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForButton(kInstall));
    const POINT install = run.ButtonCentre(kInstall), directx = run.ButtonCentre(kDirectX);
    run.MoveMouse(install);
    EXPECT_TRUE(run.WaitForPixel(install, PictureColor(1, 2)));
    EXPECT_TRUE(run.WaitForPixel(directx, PictureColor(2, 1)));
    run.MoveMouse(directx);
    EXPECT_TRUE(run.WaitForPixel(directx, PictureColor(2, 2)));
    EXPECT_TRUE(run.WaitForPixel(install, PictureColor(1, 1)));
    run.MoveMouse(install);
    EXPECT_TRUE(run.WaitForPixel(install, PictureColor(1, 2)));
    run.Click(run.ButtonCentre(kExit));
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Menu, DirectXButtonAsksWithTheMenuDisabled)
{
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    const POINT directx = run.ButtonCentre(kDirectX);
    BOOL enabledWhileAsked = TRUE;
    // The DirectX action's first question: the menu stays visible but takes no input.
    MessageBoxAnswerer answerer({IDNO}, run.ProcessId(), [&](size_t, const ShownBox&) {
        enabledWhileAsked = IsWindowEnabled(run.Menu());
    });
    ASSERT_TRUE(run.WaitForButton(kDirectX));
    run.Click(directx);
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    EXPECT_EQ(answerer.Boxes()[0].text, "DirectXをインストールしますか？");
    EXPECT_EQ(answerer.Boxes()[0].caption, "install");
    EXPECT_FALSE(enabledWhileAsked);
    EXPECT_TRUE(IsWindowVisible(run.Menu()));
    // Back: enabled and answering again.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.Menu()) != FALSE; }, 10000));
    run.Click(run.ButtonCentre(kExit));
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Menu, SoundsOnAMachineWithoutASoundDevice)
{
    DiscOptions options;
    options.extraEntries["sounds\\hover.wav"] = MakeWav(1, 8, 8000, 800);
    options.extraEntries["sounds\\click.wav"] = MakeWav(1, 16, 11025, 1100);
    Disc disc(options);
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    MessageBoxAnswerer answerer({IDNO}, run.ProcessId());
    ASSERT_TRUE(run.WaitForButton(kDirectX));
    for (int b : {kInstall, kDirectX, kUninstall, kDirectX})
        run.MoveMouse(run.ButtonCentre(b));
    run.Click(run.ButtonCentre(kDirectX));
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.Menu()) != FALSE; }, 10000));
    run.Click(run.ButtonCentre(kExit));
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Menu, InstallUninstallAndStartTheGame)
{
    ClearPendingDeletions();
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);

    {
        // An installer that installs nothing leaves the buttons as they were.
        disc.ControlInstaller("nothing");
        ASSERT_TRUE(run.WaitForButton(kInstall));
        run.Click(run.ButtonCentre(kInstall));
        ASSERT_TRUE(
            WaitUntil([&] { return ReadRecords(disc.records / "runs.txt").size() == 1; }, 20000));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(run.Menu()) != FALSE; }, 20000));
        EXPECT_TRUE(run.Visible(kInstall));
        EXPECT_FALSE(run.Visible(kGameStart));
    }
    {
        // The menu is hidden while the installer runs, and shows the installed state after.
        InstallerGate gate;
        disc.ControlInstaller("gated");
        ASSERT_TRUE(run.WaitForButton(kInstall));
        run.Click(run.ButtonCentre(kInstall));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(run.Menu()); }, 10000));
        gate.Open();
        EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(run.Menu()) != FALSE; }, 20000));
    }
    const std::vector<Record> installs = ReadRecords(disc.records / "runs.txt");
    ASSERT_EQ(installs.size(), 2u);
    EXPECT_EQ(installs[1].args, std::vector<std::string>{"/s"});
    EXPECT_EQ(installs[1].module, disc.Folder() + "\\setup.exe");
    EXPECT_EQ(installs[1].workingDirectory, disc.Folder());
    EXPECT_TRUE(InstalledKeyExists());
    EXPECT_TRUE(WaitUntil(
        [&] {
            return run.Visible(kGameStart) && !run.Visible(kInstall) && run.Visible(kUninstall);
        },
        10000));
    EXPECT_TRUE(run.Visible(kDirectX));

    disc.ControlInstaller("");
    ASSERT_TRUE(run.WaitForButton(kUninstall));
    run.Click(run.ButtonCentre(kUninstall));
    // The buttons change one by one: the whole new state is waited for.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return run.Visible(kInstall) && !run.Visible(kGameStart) && !run.Visible(kUninstall);
        },
        20000));
    EXPECT_FALSE(InstalledKeyExists());

    ASSERT_TRUE(InstallThroughTheMenu(run));
    run.Click(run.ButtonCentre(kGameStart));
    EXPECT_EQ(run.WaitForEnd(), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return ReadRecords(disc.records / "runs.txt").size() == 5; }, 20000));
    const Record game = ReadRecords(disc.records / "runs.txt")[4];
    EXPECT_EQ(game.module, disc.GameFolder() + "\\game.exe");
    EXPECT_EQ(game.args, std::vector<std::string>{"-full"});
    EXPECT_EQ(game.workingDirectory, disc.GameFolder());

    EXPECT_FALSE(Exists(disc.Place() + "install.pak"));
    EXPECT_FALSE(Exists(disc.Place() + "DSETUP.dll"));
    const std::vector<std::string> pending = PendingDeletions();
    EXPECT_TRUE(Contains(pending, "\\install.exe")) << pending.size();
    EXPECT_TRUE(Contains(pending, "\\DSETUP.dll"));
    EXPECT_FALSE(Contains(pending, "\\setup.exe"));
}

TEST(Menu, AnInstallerThatBroadcastsDoesNotFreezeTheMenu)
{
    // The installer's broadcast waits for every top-level window, the menu's hidden one too,
    // while the menu waits for the installer.
    Disc disc;
    disc.ControlInstaller("broadcast");
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForButton(kInstall));
    run.Click(run.ButtonCentre(kInstall));
    ASSERT_TRUE(
        WaitUntil([&] { return ReadRecords(disc.records / "runs.txt").size() == 1; }, 30000))
        << "the installer never got past its broadcast";
    EXPECT_TRUE(WaitUntil(
        [&] {
            return IsWindowVisible(run.Menu()) && run.Visible(kGameStart) &&
                   IsWindowEnabled(run.Menu());
        },
        30000));
    ASSERT_TRUE(run.WaitForButton(kExit));
    run.Click(run.ButtonCentre(kExit));
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Menu, InstallChecksTheDiscFirstWhenAsked)
{
    DiscOptions options;
    options.extraSettings = "CheckDisc=yes\r\n";
    Disc disc(options);
    disc.ControlInstaller("nothing"); // INSTALL stays, for the next round
    // The list names one file, whose published sum is that of "abc".
    WriteWholeFile(
        disc.Folder() + "\\install.sha256",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad *data/a.bin\n");
    CreateDirectoryA((disc.Folder() + "\\data").c_str(), nullptr);
    WriteWholeFile(disc.Folder() + "\\data\\a.bin", "abd");
    MessageBoxAnswerer answerer({IDNO, IDYES}, 0);
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    const auto installs = [&] { return ReadRecords(disc.records / "runs.txt").size(); };
    const auto clickInstall = [&] {
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.Menu()) != FALSE; }, 20000));
        ASSERT_TRUE(run.WaitForButton(kInstall));
        run.Click(run.ButtonCentre(kInstall));
    };

    // Damaged, and the player says no: back to the menu, nothing started.
    clickInstall();
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    EXPECT_NE(answerer.Boxes()[0].wideText.find(L"data\\a.bin"), std::wstring::npos);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.Menu()) != FALSE; }, 20000));
    // Install anyway: the installer runs.
    clickInstall();
    ASSERT_TRUE(answerer.WaitForBoxes(2));
    ASSERT_TRUE(WaitUntil([&] { return installs() == 1; }, 20000));
    // Mended: no box, the installer at once.
    WriteWholeFile(disc.Folder() + "\\data\\a.bin", "abc");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(run.Menu()) != FALSE; }, 20000));
    clickInstall();
    ASSERT_TRUE(WaitUntil([&] { return installs() == 2; }, 20000));
    EXPECT_EQ(answerer.Boxes().size(), 2u);
    ASSERT_TRUE(run.WaitForButton(kExit));
    run.Click(run.ButtonCentre(kExit));
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Menu, TemporaryFolderTheCodePageCannotHold)
{
    // A user profile such as C:\Users\José on a Japanese system: its ANSI name has a '?'
    // in it, and nothing could be copied there or started from it.
    Disc disc;
    wchar_t base[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, disc.Temp().c_str(), -1, base, MAX_PATH);
    const std::wstring temp = std::wstring(base) + L"Jos\u00e9\\";
    ASSERT_TRUE(CreateDirectoryW(temp.c_str(), nullptr));
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    SetEnvironmentVariableW(L"TEMP", temp.c_str());
    {
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr)
            << "no menu from a temporary folder the code page cannot name";
        ASSERT_TRUE(run.WaitForButton(kExit));
        run.Click(run.ButtonCentre(kExit));
        EXPECT_EQ(run.WaitForEnd(), 0);
    }
    // The copies went into the folder's short form, and are gone again.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((temp + L"OCM*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    const std::wstring place = temp + found.cFileName + L"\\";
    EXPECT_EQ(GetFileAttributesW((place + L"install.pak").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW((place + L"DSETUP.dll").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Menu, GameStartAfterTheProductVanishedKeepsTheMenu)
{
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(InstallThroughTheMenu(run));
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, view, 0);
    run.Click(run.ButtonCentre(kGameStart));
    // Input is read in order: once a key pressed after the click has moved the focus, the
    // click's command has run (its clicked picture is checked in-process, MenuWindow.*).
    // (The pointer leaves the buttons first: over one it would take the focus back.)
    ASSERT_EQ(run.FocusedId(), kGameStart);
    run.MoveMouse(Offset(run.ClientOrigin(), 10, 10));
    run.PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return run.FocusedId() != kGameStart; }, 10000));
    EXPECT_TRUE(IsWindowVisible(run.Menu()));
    EXPECT_EQ(ReadRecords(disc.records / "runs.txt").size(), 1u); // the installer only
    PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Menu, EveryWayOutEndsWithZeroAndCleansUp)
{
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way == 0 ? "EXIT" : way == 1 ? "Escape" : "close box");
        Disc disc;
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr);
        EXPECT_TRUE(Exists(disc.Place() + "install.pak"));
        if (way == 0) {
            run.Click(run.ButtonCentre(kExit));
        } else if (way == 1) {
            SetForegroundWindow(run.Menu());
            run.MoveMouse(Offset(run.ClientOrigin(), 10, 10));
            PressEscape();
        } else {
            PostMessageA(run.Menu(), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        EXPECT_EQ(run.WaitForEnd(), 0);
        EXPECT_FALSE(Exists(disc.Place() + "install.pak"));
        EXPECT_FALSE(Exists(disc.Place() + "DSETUP.dll"));
        EXPECT_FALSE(Exists(disc.Place() + "dsetup32.dll"));
    }
}

TEST(Menu, TwoProductsSideBySide)
{
    // Both relaunches copy into the same temporary folder; each menu keeps its own files,
    // draws its own pictures, and its clean-up leaves the other's alone.
    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "first closes first" : "second closes first");
        Disc first;
        DiscOptions other;
        other.name = "OC E2E Other";
        other.title = "Other";
        other.replacedPictures["exit_02.png"] = SolidPng(kButtonSize[4], RGB(200, 10, 10));
        Disc second(other);
        ScopedEnv tmp("TMP", first.Temp());
        ScopedEnv tempVariable("TEMP", first.Temp());
        const std::string places[2] = {first.Place(), second.Place(first.Temp())};
        ASSERT_NE(places[0], places[1]);

        // The pointer in the screen's far corner: left over where a menu is moved to, it would
        // highlight that menu's EXIT before the check of its normal face.
        ASSERT_TRUE(
            ParkPointer({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}));
        MenuRun one(first);
        MenuRun two(second);
        ASSERT_NE(one.Menu(), nullptr);
        ASSERT_NE(two.Menu(), nullptr);
        MessageBoxAnswerer answerer({IDABORT}, 0);
        // Side by side on the screen, each highlighting EXIT with its own picture.
        SetWindowPos(one.Menu(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(two.Menu(), nullptr, 500, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const COLORREF highlights[2] = {PictureColor(4, 2), RGB(200, 10, 10)};
        MenuRun* runs[2] = {&one, &two};
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(runs[n]->WaitForButton(kExit));
            runs[n]->MoveMouse(runs[n]->ButtonCentre(kExit));
            EXPECT_TRUE(runs[n]->WaitForPixel(runs[n]->ButtonCentre(kExit), highlights[n]));
        }

        const int closes = firstClosesFirst ? 0 : 1, stays = 1 - closes;
        MenuRun& closing = *runs[closes];
        MenuRun& staying = *runs[stays];
        PostMessageA(closing.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(closing.WaitForEnd(), 0);
        EXPECT_FALSE(Exists(places[closes] + "install.pak"));
        EXPECT_TRUE(Exists(places[stays] + "install.pak"));
        // The other menu still finds its pictures: no prompt, each face drawn anew from its
        // files after the clean-up (DirectX highlighted and EXIT back to normal first, so that
        // the highlight seen last is a new drawing, not the one left from before).
        staying.MoveMouse(staying.ButtonCentre(kDirectX));
        EXPECT_TRUE(staying.WaitForPixel(staying.ButtonCentre(kDirectX), PictureColor(2, 2)));
        EXPECT_TRUE(staying.WaitForPixel(staying.ButtonCentre(kExit), PictureColor(4, 1)));
        staying.MoveMouse(staying.ButtonCentre(kExit));
        EXPECT_TRUE(staying.WaitForPixel(staying.ButtonCentre(kExit), highlights[stays]));
        EXPECT_TRUE(answerer.Boxes().empty());
        PostMessageA(staying.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(staying.WaitForEnd(), 0);
        EXPECT_FALSE(Exists(places[stays] + "install.pak"));
    }
}

TEST(Menu, AnErrorEndsTheMenuWithItsBoxAndTheCleanUp)
{
    // A broken background or a broken highlighted picture (drawn only under the pointer), and
    // a damaged settings entry (read before the menu: once an end without a word that left the
    // temporary copies behind).
    PngFixture f;
    f.rows.assign(12, 9);
    const std::string good = MakePng(f);
    const struct {
        const char* what;
        const char* picture; // replaced by a cut copy; null: the settings entry is damaged
        bool hover;
        const char* text;
    } cases[] = {
        {"background", "back.png", false, ":ＣＧファイルフォーマット : "},
        {"highlighted picture", "directX_02.png", true, ":ＣＧファイルフォーマット : "},
        {"settings", nullptr, false, ":データ解凍に失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiscOptions options;
        if (c.picture)
            options.replacedPictures[c.picture] = good.substr(0, good.size() - 20);
        else
            options.damagedSettings = true;
        Disc disc(options);
        MessageBoxAnswerer answerer({IDOK}, 0);
        MenuRun run(disc, false);
        if (c.hover) {
            ASSERT_TRUE(run.FindMenu());
            ASSERT_TRUE(run.WaitForButton(kExit));
            run.MoveMouse(run.ButtonCentre(kDirectX));
        }
        ASSERT_TRUE(answerer.WaitForBoxes(1, 30000));
        const ShownBox box = answerer.Boxes()[0];
        EXPECT_EQ(box.text.rfind("エラーが発生しました。\nCode 0x", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(c.text), std::string::npos) << box.text;
        EXPECT_TRUE(WaitUntil([&] { return !Exists(disc.Place() + "install.pak"); }, 20000));
        EXPECT_TRUE(WaitUntil([&] { return !Exists(disc.Place() + "DSETUP.dll"); }, 20000));
        EXPECT_EQ(FindWindowA("#32770", disc.WindowTitle().c_str()), nullptr);
    }
}

TEST(Menu, MissingSettingsFileAnsweredIgnore)
{
    DiscOptions options;
    options.withSettings = false;
    options.title = "";
    options.version = "";
    Disc disc(options);
    MessageBoxAnswerer answerer({IDIGNORE}, 0);
    MenuRun run(disc, false);
    const bool found = WaitUntil(
        [&] { return (run.Menu(), FindWindowA("#32770", " インストーラー")) != nullptr; }, 30000);
    ASSERT_TRUE(found);
    const std::vector<ShownBox> boxes = answerer.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].caption, "読み込みエラー");
    EXPECT_EQ(boxes[0].text, "ファイル install.ini が開けません。");
    // The instance marker carries the default name.
    HANDLE marker = OpenEventA(SYNCHRONIZE, FALSE, "Installer");
    EXPECT_NE(marker, nullptr);
    if (marker)
        CloseHandle(marker);
    PostMessageA(FindWindowA("#32770", " インストーラー"), WM_COMMAND, IDCANCEL, 0);
}

TEST(Menu, Windows98ModeWritesWininit)
{
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string wininit = std::string(windows) + "\\WININIT.INI";
    DeleteFileA(wininit.c_str());
    ScopedRegKey win98(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\install.exe");
    win98.SetString("Version", "win98");
    for (int pass = 1; pass <= 2; ++pass) {
        Disc disc;
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr);
        // Asked while the copy runs: the first instance opened it with delete-on-close, so the
        // system may remove it once it ends (Windows 98 has no delete-on-close: hence the
        // entry in WININIT.INI).
        char shortPath[MAX_PATH] = {};
        ASSERT_GT(GetShortPathNameA((disc.Place() + "install.exe").c_str(), shortPath, MAX_PATH),
                  0u);
        ASSERT_NE(shortPath[0], '\0');
        PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(run.WaitForEnd(), 0);
        const std::string content = ReadWholeFile(wininit);
        EXPECT_EQ(content.rfind("[rename]\r\nnul=", 0), 0u) << content;
        size_t entries = 0;
        for (size_t at = 0; (at = content.find("nul=", at)) != std::string::npos; ++at)
            ++entries;
        EXPECT_EQ(entries, static_cast<size_t>(pass)) << content;
        // The newest entry first, whole: its line ends at a line break or the file's end.
        const std::string line = std::string("nul=") + shortPath;
        EXPECT_EQ(content.find(line), 10u) << content;
        EXPECT_TRUE(content.size() == 10 + line.size() ||
                    content.compare(10 + line.size(), 2, "\r\n") == 0)
            << content;
    }
    DeleteFileA(wininit.c_str());
}

TEST(Menu, PaktoolPreviewMatchesTheRunningMenu)
{
    // EXIT see-through: a clear corner, a half-clear edge, a faint shadow, over the background.
    DiscOptions options;
    PngFixture exit;
    exit.width = kButtonSize[4].cx;
    exit.height = kButtonSize[4].cy;
    exit.colorType = 6; // PNG_COLOR_TYPE_RGB_ALPHA
    for (int y = 0; y < exit.height; ++y) {
        for (int x = 0; x < exit.width; ++x) {
            const bool corner = x < 5 && y < 5, edge = x == exit.width - 1,
                       shadow = y == exit.height - 1;
            exit.rows.insert(exit.rows.end(),
                             {uint8_t(corner ? 255 : 200), uint8_t(edge ? 10 : 90), 60,
                              uint8_t(corner   ? 0
                                      : edge   ? 128
                                      : shadow ? 64
                                               : 255)});
        }
    }
    options.replacedPictures["exit_01.png"] = MakePng(exit);
    Disc disc(options);
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForButton(kDirectX));
    run.MoveMouse(run.ButtonCentre(kDirectX));
    ASSERT_TRUE(run.WaitForPixel(run.ButtonCentre(kDirectX), PictureColor(2, 2)));
    ASSERT_TRUE(run.WaitForPixel(run.ButtonCentre(kInstall), PictureColor(1, 1)));
    ASSERT_TRUE(run.WaitForPixel(run.ButtonCentre(kExit), RGB(200, 90, 60)));

    // The client area as it is on the screen.
    const int w = kBackgroundSize.cx, h = kBackgroundSize.cy;
    DibCanvas capture(w, h);
    HDC screen = GetDC(nullptr);
    const POINT origin = run.ClientOrigin();
    BitBlt(capture.dc, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);

    ScopedTempFolder out("preview");
    const std::string command = "\"" + ModuleFolder() + "\\paktool.exe\" preview \"" +
                                disc.Folder() + "\" --state not-installed --hover directx -o \"" +
                                (out / "menu.png") + "\"";
    const ProcessResult tool = RunProcess(command, out.Path());
    ASSERT_TRUE(tool.ended);
    ASSERT_EQ(tool.exitCode, 0u);
    const picture::RgbPicture preview = picture::DecodePicture(ReadWholeFile(out / "menu.png"));
    ASSERT_EQ(preview.width, w);
    ASSERT_EQ(preview.height, h);
    int differences = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &preview.rgb[(static_cast<size_t>(y) * w + x) * 3];
            const DWORD screenPixel = capture.At(x, y);
            const DWORD previewPixel = (p[0] << 16) | (p[1] << 8) | p[2];
            if (screenPixel != previewPixel && differences++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): screen " << std::hex << screenPixel
                              << ", preview " << previewPixel;
        }
    }
    EXPECT_EQ(differences, 0);
    PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(CodePage, AWesternPlayerReadsTheDiscsJapaneseAndTheProgramsEnglish)
{
    // Run by CTest as menu_codepage, with the Western code page 1252 (and left out of the
    // other runs): a run that did not get that code page fails instead of passing unseen.
    ASSERT_EQ(GetACP(), 1252u) << "the locale en_US.UTF-8 did not reach Wine";
    DiscOptions options;
    options.extraSettings = "ExitButton=終了\r\n";
    Disc disc(options);
    MessageBoxAnswerer answerer({IDNO}, 0);
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr) << "no window titled " << disc.WindowTitle();
    // The disc's own Japanese (title, button name) reads right; the program's words are English.
    wchar_t title[256] = {};
    GetWindowTextW(run.Menu(), title, 256);
    EXPECT_EQ(std::wstring(title), L"E2E\u30B2\u30FC\u30E0 Setup (Ver.1.0)");
    EXPECT_EQ(ReadAccessible(run.Button(kExit)).name, Wide932("終了"));

    ASSERT_TRUE(run.WaitForButton(kDirectX));
    run.Click(run.ButtonCentre(kDirectX));
    ASSERT_TRUE(answerer.WaitForBoxes(1, 30000));
    EXPECT_EQ(answerer.Boxes()[0].wideText, L"Do you want to install DirectX?");
    EXPECT_EQ(answerer.Boxes()[0].wideCaption, L"Setup");
    ASSERT_TRUE(run.WaitForButton(kExit));
    run.Click(run.ButtonCentre(kExit));
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Menu, DeepFoldersInstallAndStartTheGame)
{
    // Discs copied into deep folders: the disc folder near MAX_PATH, the installer's path past
    // it. (A program path past MAX_PATH cannot be started at all here; the short form it then
    // takes is checked in the AnsiPaths tests.)
    for (size_t length : {240u, 247u}) {
        SCOPED_TRACE(length);
        DiscOptions options;
        options.folderLength = length;
        Disc disc(options);
        MessageBoxAnswerer boxes({IDOK}, 0);
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr) << (boxes.Boxes().empty() ? "" : boxes.Boxes()[0].text);
        ASSERT_TRUE(InstallThroughTheMenu(run)) << "the installer did not run";
        const std::vector<Record> runs = ReadRecords(disc.records / "runs.txt");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].args, std::vector<std::string>{"/s"});
        PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(run.WaitForEnd(), 0);
    }
}

TEST(Menu, AGameThatCannotStartIsReportedAndTheMenuStays)
{
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(InstallThroughTheMenu(run));
    // The game's folder moved away after the install.
    const std::string moved = disc.GameFolder() + " moved";
    ASSERT_TRUE(MoveFileA(disc.GameFolder().c_str(), moved.c_str()));
    MessageBoxAnswerer answerer({IDOK}, run.ProcessId());
    run.Click(run.ButtonCentre(kGameStart));
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    const ShownBox box = answerer.Boxes()[0];
    EXPECT_NE(box.text.find("プログラムを起動できませんでした。"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(disc.GameFolder() + "\\game.exe"), std::string::npos) << box.text;
    EXPECT_TRUE(
        WaitUntil([&] { return IsWindowVisible(run.Menu()) && run.Visible(kGameStart); }, 10000));
    EXPECT_EQ(ReadRecords(disc.records / "runs.txt").size(), 1u); // the installer only
    MoveFileA(moved.c_str(), disc.GameFolder().c_str());
    PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Menu, OneMenuPerProduct)
{
    // The same product started again ends at once and leaves the files alone, also with names
    // Windows refuses for its marker: longer than an object name may be, or with a backslash.
    for (const std::string& name :
         {std::string(), std::string(6000, 'N'), std::string("Game\\Disc 1")}) {
        SCOPED_TRACE(name.size());
        DiscOptions options;
        if (!name.empty())
            options.name = name;
        Disc disc(options);
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr);
        ChildProcess again("\"" + disc.Folder() + "\\install.exe\"", disc.records.Path());
        DWORD code = 99;
        EXPECT_TRUE(again.Wait(30000, &code));
        EXPECT_EQ(code, 0u);
        ASSERT_TRUE(run.Settle());
        EXPECT_TRUE(IsWindowVisible(run.Menu()));
        EXPECT_TRUE(Exists(disc.Place() + "install.pak"));
        // The second copy found the first one's marker: one menu with this title.
        EXPECT_EQ(
            FindWindowExW(nullptr, run.Menu(), L"#32770", Wide932(disc.WindowTitle()).c_str()),
            nullptr);
        PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(run.WaitForEnd(), 0);
        EXPECT_FALSE(Exists(disc.Place() + "install.pak")) << "no clean-up";
    }
}

TEST(Menu, NoCopyPossibleRunsTheMenuFromTheDisc)
{
    // OC_TEST_SMALL_FOLDER: a file system too small for the disc's files, mounted by
    // scripts/wine-env.
    const char* small = std::getenv("OC_TEST_SMALL_FOLDER");
    ASSERT_TRUE(small && *small) << "OC_TEST_SMALL_FOLDER is not set (scripts/wine-env mounts it)";
    struct Case {
        const char* what;
        std::function<std::string(const Disc&)> temporaryFolder;
    } cases[] = {
        {"a missing temporary folder", [](const Disc& d) { return d.Temp() + "gone\\"; }},
        {"a file where the place goes",
         [](const Disc& d) {
             const std::string place = d.Place();
             WriteWholeFile(place.substr(0, place.size() - 1), "in the way");
             return d.Temp();
         }},
        {"a full disk", [&](const Disc&) { return std::string(small) + "\\"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiscOptions options;
        // Larger than the small file system, and incompressible: its copy runs out of room
        // half-way.
        std::string filler(1536 * 1024, '\0');
        unsigned seed = 12345;
        for (char& byte : filler) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<char>(seed >> 16);
        }
        options.replacedPictures["zz-filler.bin"] = filler;
        Disc disc(options);
        const std::string temp = c.temporaryFolder(disc);
        ScopedEnv tmp("TMP", temp);
        ScopedEnv tempVariable("TEMP", temp);
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr) << "nothing on the screen";
        ASSERT_TRUE(run.WaitForButton(kExit));
        // The menu runs from the disc's own folder, and its clean-up leaves the disc alone.
        char module[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, run.ProcessId());
        ASSERT_NE(process, nullptr);
        QueryFullProcessImageNameA(process, 0, module, &size);
        CloseHandle(process);
        EXPECT_EQ(std::string(module), disc.Folder() + "\\install.exe");
        run.Click(run.ButtonCentre(kExit));
        EXPECT_EQ(run.WaitForEnd(), 0);
        for (const char* name : {"install.exe", "install.pak", "DSETUP.dll", "dsetup32.dll"})
            EXPECT_TRUE(Exists(disc.Folder() + "\\" + name)) << name;
        // Nothing half-copied stays behind.
        EXPECT_FALSE(Exists(disc.Place(temp) + "install.pak"));
        EXPECT_FALSE(Exists(disc.Place(temp) + "install.exe"));
    }
}

TEST(Menu, OneArgumentFromAnotherProgramsFolderDeletesNothing)
{
    // A folder of the temporary folder named like a place, not made by a relaunch of this
    // disc: the menu started there with one argument leaves its files alone.
    Disc disc;
    const std::string foreign = disc.Temp() + "OCM12345678";
    ASSERT_TRUE(CreateDirectoryA(foreign.c_str(), nullptr));
    for (const char* name : {"install.exe", "install.pak", "DSETUP.dll", "dsetup32.dll"})
        ASSERT_TRUE(CopyFileA((disc.Folder() + "\\" + name).c_str(),
                              (foreign + "\\" + name).c_str(), FALSE));
    ChildProcess menu("\"" + foreign + "\\install.exe\" \"" + disc.Folder() + "\"",
                      disc.records.Path());
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            window = FindWindowW(L"#32770", Wide932(disc.WindowTitle()).c_str());
            return window != nullptr;
        },
        30000));
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    DWORD code = 99;
    EXPECT_TRUE(menu.Wait(30000, &code));
    for (const char* name : {"install.pak", "DSETUP.dll", "dsetup32.dll"})
        EXPECT_TRUE(Exists(foreign + "\\" + name)) << name;
}

TEST(Menu, Windows98WininitStaysWholeWhenItCannotBeRewritten)
{
    // Other programs' pending renames are in WININIT.INI; the new text cannot be written (its
    // side file's name is taken by a folder): the file stays exactly as it was.
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string wininit = std::string(windows) + "\\WININIT.INI";
    const std::string side = wininit + ".new";
    const std::string before = "[rename]\r\nC:\\GAME\\NEW.DLL=C:\\GAME\\OLD.DLL\r\n";
    WriteWholeFile(wininit, before);
    ASSERT_TRUE(CreateDirectoryA(side.c_str(), nullptr));
    ScopedRegKey win98(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\install.exe");
    win98.SetString("Version", "win98");
    {
        Disc disc;
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr);
        // The file layer's prompt for the side file, answered Abort.
        MessageBoxAnswerer answerer({IDABORT}, run.ProcessId());
        PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(run.WaitForEnd(), 0);
    }
    EXPECT_EQ(ReadWholeFile(wininit), before);
    RemoveDirectoryA(side.c_str());
    DeleteFileA(wininit.c_str());
}

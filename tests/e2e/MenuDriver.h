#pragma once

// Drives the real install.exe as a player does: a disc folder made for the test, the program
// started from it, the menu found by its title, the mouse moved and clicked through the
// system's input, pixels read from the screen and message boxes answered.

#include "PakFixtures.h"
#include "PictureFixtures.h"
#include "TestSupport.h"

#include <map>
#include <memory>
#include <string>

// The menu's button controls.
enum { kGameStart = 1000, kInstall, kDirectX, kUninstall, kExit };

// Each picture a solid colour, so that one pixel tells which picture is on the screen.
COLORREF PictureColor(int button, int picture); // picture 1, 2 or 3
// The pointer moved to a place away from where a menu appears (left over a button by an earlier
// test it would take the focus or a highlight), once it is there. False when it never gets
// there.
bool ParkPointer(POINT at = {0, 0});
extern const COLORREF kBackgroundColor;
extern const SIZE kBackgroundSize;
extern const SIZE kButtonSize[5];
// The program's code page 932 text as UTF-16.
std::wstring Wide932(const std::string& text);
// A point moved by (x, y).
POINT Offset(POINT origin, int x, int y);
// A PNG of one colour.
std::string SolidPng(SIZE size, COLORREF color);

struct DiscOptions {
    std::string name = "OC E2E Game";
    std::string title = "E2Eゲーム";
    std::string version = "1.0";
    std::string extraSettings;
    bool withSettings = true;
    // install.ini's compressed entry states more bytes than it inflates to.
    bool damagedSettings = false;
    std::map<std::string, std::string> replacedPictures; // name -> file bytes
    std::map<std::string, std::string> extraEntries;     // more entries of install.pak
    // Where install.exe and the DirectX setup library come from, and where the installer,
    // uninstaller and game come from; empty: ProgramFolder().
    std::string programFolder;
    std::string installerFolder;
    // The disc's folder made this many characters long by nested folders (0: as it comes).
    size_t folderLength = 0;
};

// True when this process's interface language is Japanese (the menu's then is too).
bool JapanesePlayer();

// Where install.exe and the programs it starts come from: OC_PROGRAM_FOLDER (the i686 build's
// folder in the 32-bit run), else the driver's own folder.
std::string ProgramFolder();

// The gate a "gated" stand-in installer waits at: made closed, opened by the test once it has
// seen what happens while the installer runs.
class InstallerGate {
public:
    InstallerGate();
    ~InstallerGate();
    InstallerGate(const InstallerGate&) = delete;
    InstallerGate& operator=(const InstallerGate&) = delete;
    void Open() const;

private:
    HANDLE event;
};

class Disc {
public:
    explicit Disc(const DiscOptions& options = DiscOptions());
    ~Disc();

    std::string Folder() const { return folder; }
    std::string Temp() const { return temp.Path() + "\\"; }
    // Where the relaunch puts this disc's copies (in this disc's temporary folder, or in
    // the one given), with a trailing backslash.
    std::string Place(const std::string& temporaryFolder = "") const;
    std::string WindowTitle() const;
    std::string GameFolder() const { return games.Path(); }
    // What the fake installer does on its next run: "", "nothing" or "gated" (it waits for an
    // InstallerGate to open).
    void ControlInstaller(const std::string& words) const
    {
        WriteWholeFile(records / "control.txt", words);
    }
    const DiscOptions& Options() const { return options; }

    ScopedTempFolder source;
    ScopedTempFolder temp;
    ScopedTempFolder games;
    ScopedTempFolder records;

private:
    DiscOptions options;
    std::string folder;
    std::unique_ptr<ScopedEnv> tmp, tempVariable, gameDir, recordFile, control;
};

// A window as a screen reader sees it through the accessibility interface (oleacc).
struct AccessibleView {
    bool read = false;
    std::wstring name;
    long role = 0;
    long state = 0;
};
AccessibleView ReadAccessible(HWND window);
bool RunningOnWine();

// One run of the menu, from the start of install.exe without arguments.
class MenuRun {
public:
    explicit MenuRun(const Disc& disc, bool waitForMenu = true);
    // install.exe of any disc folder, its menu found by the title (code page 932).
    MenuRun(const std::string& folder, const std::string& title,
            const std::string& workingDirectory, bool waitForMenu = true);
    ~MenuRun();

    bool FindMenu(DWORD timeoutMs = 30000);
    HWND Menu() const { return menu; }
    HWND Button(int id) const { return GetDlgItem(menu, id); }
    bool Visible(int id) const { return IsWindowVisible(Button(id)) != FALSE; }
    POINT ButtonCentre(int id) const;
    POINT ClientOrigin() const;
    COLORREF ScreenPixel(POINT p) const;
    bool WaitForPixel(POINT p, COLORREF color, DWORD timeoutMs = 10000) const;
    // Waits until the button is on the screen in its normal or highlighted picture.
    bool WaitForButton(int id, DWORD timeoutMs = 20000) const;
    void MoveMouse(POINT p) const;
    void Click(POINT p) const;
    // A key pressed and let go, with Shift held when asked, on the menu in the foreground.
    // More than one down: the key is held and repeats.
    // Sends the key presses; the caller waits for what they do.
    void PressKey(WORD key, bool shift = false, int downs = 1) const;
    // Presses the key and waits until the focus has moved: the control that holds it then (the
    // one before when it never moves).
    int PressForFocus(WORD key, bool shift = false) const;
    bool WaitForFocus(int id, DWORD timeoutMs = 10000) const;
    // Waits until the menu's thread has finished what it was doing and answers messages again.
    bool Settle(DWORD timeoutMs = 20000) const;
    // The control id of the window that holds the menu's keyboard focus, 0 for none.
    int FocusedId() const;
    // Waits for the copy to end; its exit code, or -1 on time-out.
    long WaitForEnd(DWORD timeoutMs = 30000);
    DWORD FirstInstanceExit() const { return firstExit; }
    DWORD ProcessId() const { return processId; }
    HANDLE Process() const { return process; }

private:
    static void ReportMissingMenu(const std::string& title, ChildProcess* first);

    std::string title;
    std::unique_ptr<ChildProcess> first;
    DWORD firstExit = 99;
    HWND menu = nullptr;
    DWORD processId = 0;
    HANDLE process = nullptr;
};

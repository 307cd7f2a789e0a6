/*
 * Builds a disc folder, starts its install.exe and drives the menu with real mouse and keyboard
 * input, reading the results back from screen pixels, the focus and the accessibility interface. A
 * Disc writes the pack, copies the programs and sets environment variables that the started
 * program inherits, so it must exist before its MenuRun and outlive it. MenuRun then finds the
 * window and the process that owns it, and its other methods work on those two. The program runs
 * on its own time, so nearly every step polls with WaitUntil and reports a timeout through its
 * return value.
 */
#include "MenuDriver.h"

#include "../helpers/InstallerGate.h"

#include <oleacc.h>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <vector>

const COLORREF kBackgroundColor = RGB(20, 40, 60);
const SIZE kBackgroundSize = {420, 300};
// In the order of kPictureNames. The button at index n has the control id 1000 + n, which
// WaitForButton relies on.
const SIZE kButtonSize[5] = {{100, 22}, {96, 22}, {90, 22}, {80, 22}, {70, 22}};

// Red follows the button and green the picture, so no two pictures share a colour and one pixel
// names both. Button 1 with picture 2 gives RGB(80, 120, 190). For buttons 0 to 4 and pictures 1
// to 3 every part stays within a byte.
COLORREF PictureColor(int button, int picture)
{
    return RGB(40 + 40 * button, 60 * picture, 200 - 10 * button);
}

// Names the code page outright, so the result does not depend on the system's own. The text must
// fit 1024 units with its closing zero.
std::wstring Wide932(const std::string& text)
{
    wchar_t wide[1024] = {};
    MultiByteToWideChar(932, 0, text.c_str(), -1, wide, 1024);
    return wide;
}

std::string ProgramFolder()
{
    const char* folder = std::getenv("OC_PROGRAM_FOLDER");
    // A variable that is set but empty counts as unset, and the folder of the test program is
    // used.
    return folder && *folder ? folder : ModuleFolder();
}

// Asks for the window's client object and reads name, role and state from it. When the object or
// any of the three cannot be had, read stays false and the other fields mean nothing.
AccessibleView ReadAccessible(HWND window)
{
    AccessibleView view;
    CoInitialize(nullptr);
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return view;
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    VARIANT role = {}, state = {};
    // Role and state are variants, and a role may also come as text, so both must be numbers
    // before lVal is used. A control without a name still counts as read and leaves the name
    // empty.
    view.read = SUCCEEDED(object->get_accName(self, &name)) &&
                SUCCEEDED(object->get_accRole(self, &role)) &&
                SUCCEEDED(object->get_accState(self, &state)) && role.vt == VT_I4 &&
                state.vt == VT_I4;
    // Freed whenever it was handed out, even if the role or the state failed afterwards.
    if (name) {
        view.name = name;
        SysFreeString(name);
    }
    view.role = role.lVal;
    view.state = state.lVal;
    object->Release();
    return view;
}

bool RunningOnWine()
{
    // Wine's ntdll exports this function and the one of Windows does not.
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

POINT Offset(POINT origin, int x, int y)
{
    return POINT{origin.x + x, origin.y + y};
}

std::string SolidPng(SIZE size, COLORREF color)
{
    PngFixture f;
    f.width = size.cx;
    f.height = size.cy;
    f.colorType = PNG_COLOR_TYPE_RGB;
    // Three bytes for each pixel, row after row: a 70 by 22 button has 1540 pixels and 4620 bytes.
    for (int i = 0; i < size.cx * size.cy; ++i)
        f.rows.insert(f.rows.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
    return MakePng(f);
}

namespace {

// The index is the button's number, and the picture's number is added to the name: button 1,
// picture 2 is gameinst_02.png.
const char* const kPictureNames[5] = {"gamestart", "gameinst", "directX", "uninst", "exit"};

void CopyHelper(const std::string& folder, const std::string& from, const std::string& to)
{
    // The wide call with text converted from code page 932 keeps Japanese folder names intact on a
    // system with another code page.
    CopyFileW(Wide932(folder + "\\" + from).c_str(), Wide932(to).c_str(), FALSE);
}

// A path the wide calls take at any length.
std::string LongPath(const std::string& path)
{
    // The prefix lifts the limit of MAX_PATH characters, but it switches off path clean-up too, so
    // the path must be absolute and written with backslashes.
    return path.size() < MAX_PATH ? path : "\\\\?\\" + path;
}

} // namespace

Disc::Disc(const DiscOptions& options)
    : source("disc"), temp("menu temp"), games("games"), records("records"), options(options)
{
    folder = source.Path();
    // Deep folders: nested names of up to 60 characters until the length is reached.
    while (folder.size() < options.folderLength) {
        // One character is kept for the backslash. From 100 to a wanted 200 the steps are 60,
        // giving 161, then 38, giving 200. When just one character is missing the step would be 0,
        // so a one-letter name is used and the path ends one longer than asked.
        const size_t step = std::min<size_t>(60, options.folderLength - folder.size() - 1);
        folder += "\\" + std::string(step ? step : 1, 'd');
        // Made level by level, since the call creates only the last folder of a path.
        CreateDirectoryW(Wide932("\\\\?\\" + folder).c_str(), nullptr);
    }
    std::vector<pak::WriterEntry> entries;
    if (options.withSettings) {
        std::string ini =
            "[install]\r\nName=" + options.name + "\r\nBrand=OC Test\r\nTitle=" + options.title +
            "\r\nVersion=" + options.version +
            "\r\ninstall=setup.exe /s\r\nuninstall=uninst.exe\r\n" + options.extraSettings;
        // Must stay the first entry: the damage done to the directory below finds its size field
        // by counting from the start.
        entries.push_back({"install.ini", ini, true});
    }
    // Keyed by name so that replacedPictures and then extraEntries, added later, take the place of
    // a default picture with the same name and each name is packed once.
    std::map<std::string, std::string> pictures;
    pictures["back.png"] = SolidPng(kBackgroundSize, kBackgroundColor);
    for (int b = 0; b < 5; ++b) {
        for (int p = 1; p <= 3; ++p) {
            const std::string name =
                std::string(kPictureNames[b]) + "_0" + std::to_string(p) + ".png";
            pictures[name] = SolidPng(kButtonSize[b], PictureColor(b, p));
        }
    }
    for (const auto& [name, bytes] : options.replacedPictures)
        pictures[name] = bytes;
    for (const auto& [name, bytes] : options.extraEntries)
        pictures[name] = bytes;
    for (const auto& [name, bytes] : pictures)
        entries.push_back({name, bytes, true});
    WriteWholeFile(LongPath(folder + "\\install.pak"),
                   pak::WriteArchive(entries, 2, false, [&](std::string& directory) {
                       if (!options.damagedSettings)
                           return;
                       // The first entry is install.ini: its size field, behind the name,
                       // the offset and the unused field.
                       const size_t sizeAt = 4 + 11 + 8;
                       // Four bytes replace four, so every later entry keeps its place. The
                       // directory now claims ten bytes more than the size recorded for the
                       // settings.
                       std::string bigger;
                       pak::PutU32(bigger, pak::GetU32(directory, sizeAt) + 10);
                       directory.replace(sizeAt, 4, bigger);
                   }).bytes);

    const std::string programs =
        options.programFolder.empty() ? ProgramFolder() : options.programFolder;
    const std::string installers =
        options.installerFolder.empty() ? ProgramFolder() : options.installerFolder;
    CopyHelper(programs, "install.exe", LongPath(folder + "\\install.exe"));
    CopyHelper(installers, "fake_installer.exe", LongPath(folder + "\\setup.exe"));
    CopyHelper(installers, "fake_uninstaller.exe", LongPath(folder + "\\uninst.exe"));
    CopyHelper(installers, "recorder.exe", LongPath(folder + "\\game.exe"));
    CopyHelper(programs, "DSETUP.dll", LongPath(folder + "\\DSETUP.dll"));
    CopyHelper(programs, "dsetup32.dll", LongPath(folder + "\\dsetup32.dll"));

    // Child processes copy the environment when they start, so these must be set before a MenuRun
    // is made. Both names of the temporary folder are set, because Windows looks at TMP first and
    // programs may read either.
    tmp = std::make_unique<ScopedEnv>("TMP", Temp());
    tempVariable = std::make_unique<ScopedEnv>("TEMP", Temp());
    gameDir = std::make_unique<ScopedEnv>("FAKE_GAME_DIR", games.Path());
    recordFile = std::make_unique<ScopedEnv>("RECORD_FILE", records / "runs.txt");
    control = std::make_unique<ScopedEnv>("FAKE_INSTALL_CONTROL", records / "control.txt");
}

std::string Disc::Place(const std::string& temporaryFolder) const
{
    // An empty argument means the disc's own temporary folder. The result ends in a backslash, so
    // a file name can be added directly.
    return ExpectedPlace(Folder(), temporaryFolder.empty() ? Temp() : temporaryFolder) + "\\";
}

Disc::~Disc()
{
    // The product's keys, whatever the run left, in both registry views: a 32-bit installer
    // writes the 32-bit one.
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        // A key that was never written only makes the call return an error, which is ignored, so
        // this works after a run that installed nothing.
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE,
                        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OC Test", view,
                        0);
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, ("SOFTWARE\\OC Test\\" + options.name).c_str(), view,
                        0);
    }
}

bool JapanesePlayer()
{
    // Compares the primary language alone, so the region plays no part.
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
}

std::string Disc::WindowTitle() const
{
    // The program's own words follow the player's language: Japanese, or English for others.
    return options.title + (JapanesePlayer() ? " インストーラー" : " Setup") + " (Ver." +
           options.version + ")";
}

MenuRun::MenuRun(const Disc& disc, bool waitForMenu)
    : MenuRun(disc.Folder(), disc.WindowTitle(), disc.records.Path(), waitForMenu)
{
}

MenuRun::MenuRun(const std::string& folder, const std::string& title,
                 const std::string& workingDirectory, bool waitForMenu)
    : title(title)
{
    // The path is quoted because the folder's name may contain spaces.
    first = std::make_unique<ChildProcess>("\"" + folder + "\\install.exe\"", workingDirectory);
    // The search result is not passed on, so a test has to check Menu() before it uses the run.
    if (waitForMenu)
        FindMenu();
}

namespace {

// A menu that was never found (its title not the one looked for) would otherwise outlive the
// test and hold CTest's output pipe open: every dialog of a process named install.exe ends.
BOOL CALLBACK EndIfStrayMenu(HWND window, LPARAM)
{
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    // The test's own dialogs are passed over. Returning TRUE, here and below, keeps the
    // enumeration going to the next window.
    if (std::string(className) != "#32770" || id == GetCurrentProcessId())
        return TRUE;
    HANDLE other = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, id);
    if (!other)
        return TRUE;
    char image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameA(other, 0, image, &size)) {
        const std::string path = image;
        // The 12 characters include the backslash, so a program called myinstall.exe does not
        // match. The comparison ignores case.
        if (path.size() >= 12 && lstrcmpiA(path.c_str() + path.size() - 12, "\\install.exe") == 0)
            TerminateProcess(other, 98);
    }
    CloseHandle(other);
    return TRUE;
}

void EndStrayMenus()
{
    EnumWindows(EndIfStrayMenu, 0);
}

} // namespace

MenuRun::~MenuRun()
{
    // Without a process handle there is nothing precise to end, so the search by program name
    // steps in.
    if (!process)
        EndStrayMenus();
    if (process) {
        // A menu still running is first asked to close, which lets it clean up after itself, and
        // is ended by force only after 10 seconds. Exit code 99 tells this end from the 98 given
        // to stray menus.
        if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
            if (menu && IsWindow(menu))
                PostMessageA(menu, WM_COMMAND, IDCANCEL, 0);
            if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process, 99);
        }
        CloseHandle(process);
    }
}

namespace {

struct WindowsOfMenus {
    std::string lines;
};

// Adds one line for each top-level window of any install.exe, whatever its class, so that a
// message box standing in the menu's way shows up too.
BOOL CALLBACK DescribeMenuWindow(HWND window, LPARAM param)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    if (id == GetCurrentProcessId())
        return TRUE;
    HANDLE other = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!other)
        return TRUE;
    char image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool named = QueryFullProcessImageNameA(other, 0, image, &size) != FALSE;
    CloseHandle(other);
    const std::string path = named ? image : "";
    if (path.size() < 12 || lstrcmpiA(path.c_str() + path.size() - 12, "\\install.exe") != 0)
        return TRUE;
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    // Large enough for the longest title: 255 UTF-16 units take at most 765 bytes in UTF-8, and
    // the closing zero makes 766.
    char utf8[768] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
    auto* out = reinterpret_cast<WindowsOfMenus*>(param);
    out->lines += "  process " + std::to_string(id) + " (" + path + "): " + className + " \"" +
                  utf8 + "\"" + (IsWindowVisible(window) ? " visible" : " hidden") + "\n";
    return TRUE;
}

} // namespace

// When the menu does not come, says what the programs on the screen show instead, so that
// a failure in an unattended run can be told apart from a slow start.
void MenuRun::ReportMissingMenu(const std::string& title, ChildProcess* first)
{
    DWORD code = 0;
    std::string state = "not started";
    // A wait of 0 ms only asks whether the program has ended, so the report costs no time.
    if (first && first->Started())
        state = first->Wait(0, &code) ? "ended with " + std::to_string(code) : "still running";
    WindowsOfMenus windows;
    EnumWindows(DescribeMenuWindow, reinterpret_cast<LPARAM>(&windows));
    char utf8[512] = {};
    WideCharToMultiByte(CP_UTF8, 0, Wide932(title).c_str(), -1, utf8, sizeof(utf8), nullptr,
                        nullptr);
    std::fprintf(stderr, "[menu driver] no menu titled \"%s\"; the started install.exe: %s\n%s",
                 utf8, state.c_str(),
                 windows.lines.empty() ? "  no window of any install.exe\n"
                                       : windows.lines.c_str());
}

// Polls until the titled dialog is visible, then takes hold of the process behind it. On a timeout
// it reports what is on the screen instead and leaves process null, which the destructor and
// WaitForEnd both test.
bool MenuRun::FindMenu(DWORD timeoutMs)
{
    const bool found = WaitUntil(
        [&] {
            // By its UTF-16 title: the program's texts are code page 932 on any system.
            menu = FindWindowW(L"#32770", Wide932(title).c_str());
            return menu != nullptr && IsWindowVisible(menu);
        },
        timeoutMs);
    if (!found) {
        ReportMissingMenu(title, first.get());
        return false;
    }
    // Taken from the window and not from the started program, because the menu may run in a second
    // process. Later waits and exit codes refer to this one.
    GetWindowThreadProcessId(menu, &processId);
    process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, processId);
    // A menu run in place is the first process itself.
    if (processId != first->Id())
        first->Wait(30000, &firstExit);
    return true;
}

POINT MenuRun::ClientOrigin() const
{
    POINT origin = {0, 0};
    ClientToScreen(menu, &origin);
    return origin;
}

// In screen coordinates, as ScreenPixel and the mouse methods expect them.
POINT MenuRun::ButtonCentre(int id) const
{
    RECT r;
    GetWindowRect(Button(id), &r);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    return p;
}

COLORREF MenuRun::ScreenPixel(POINT p) const
{
    // Reads the finished screen and not the window's own surface, so a window lying over the menu
    // would be seen here as well.
    HDC screen = GetDC(nullptr);
    const COLORREF color = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return color;
}

bool MenuRun::WaitForPixel(POINT p, COLORREF color, DWORD timeoutMs) const
{
    return WaitUntil([&] { return ScreenPixel(p) == color; }, timeoutMs);
}

bool MenuRun::WaitForButton(int id, DWORD timeoutMs) const
{
    // Id 1001 gives button 1, whose colours are RGB(80, 60, 190) at rest and RGB(80, 120, 190)
    // highlighted. Both count as drawn, because a button that holds the focus shows its second
    // picture.
    const int n = id - 1000;
    return WaitUntil(
        [&] {
            if (!IsWindowVisible(menu) || !IsWindowVisible(Button(id)))
                return false;
            const COLORREF color = ScreenPixel(ButtonCentre(id));
            return color == PictureColor(n, 1) || color == PictureColor(n, 2);
        },
        timeoutMs);
}

bool ParkPointer(POINT at)
{
    // The position is read back until it matches, and false tells the test that the desktop did
    // not take the move.
    SetCursorPos(at.x, at.y);
    return WaitUntil(
        [&] {
            POINT now;
            return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
        },
        5000);
}

// Manual-reset and closed at first: once opened it stays open, so every installer gets through,
// including one that arrives later. The name lets other processes reach the same event.
InstallerGate::InstallerGate() : event(CreateEventA(nullptr, TRUE, FALSE, kInstallerGate)) {}

InstallerGate::~InstallerGate()
{
    // Open on the way out, so that no installer waits on a gate nobody will open.
    Open();
    CloseHandle(event);
}

void InstallerGate::Open() const
{
    SetEvent(event);
}

void MenuRun::MoveMouse(POINT p) const
{
    // A player's pointer moves over the active window: the buttons take the focus from it.
    if (menu && GetForegroundWindow() != menu) {
        SetForegroundWindow(menu);
        WaitUntil([&] { return GetForegroundWindow() == menu; }, 5000);
    }
    // Two steps, so that the pointer really moves even when it already stands there.
    for (int step = 0; step < 2; ++step) {
        // The first step stops three pixels short on both axes and the second lands on the point.
        const int x = p.x - (step == 0 ? 3 : 0), y = p.y - (step == 0 ? 3 : 0);
        SetCursorPos(x, y);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        // Absolute mouse input runs from 0 to 65535 across the screen whatever its size. On a
        // screen 1920 wide, x = 960 becomes 960 * 65535 / 1919 = 32784.
        input.mi.dx = (x * 65535) / (GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = (y * 65535) / (GetSystemMetrics(SM_CYSCREEN) - 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &input, sizeof(input));
        Sleep(50);
    }
}

void MenuRun::Click(POINT p) const
{
    MoveMouse(p);
    Sleep(100);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // Press and release are sent apart with a pause between them, as a hand would do it. Neither
    // carries a position, so both act where MoveMouse left the pointer.
    SendInput(1, &input[0], sizeof(INPUT));
    Sleep(100);
    SendInput(1, &input[1], sizeof(INPUT));
}

void MenuRun::PressKey(WORD key, bool shift, int downs) const
{
    // Keyboard input goes to the foreground window, so without this the keys could land in another
    // program.
    if (menu && GetForegroundWindow() != menu) {
        SetForegroundWindow(menu);
        WaitUntil([&] { return GetForegroundWindow() == menu; }, 5000);
    }
    std::vector<INPUT> keys;
    auto add = [&](WORD vk, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(input);
    };
    if (shift)
        add(VK_SHIFT, false);
    // Several downs with no up between them look like a key held until it repeats: downs = 3 sends
    // three presses and one release.
    for (int n = 0; n < downs; ++n)
        add(key, false);
    add(key, true);
    if (shift)
        add(VK_SHIFT, true);
    // One call for the whole sequence keeps other input from slipping in between, and Shift is
    // released last.
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

// Returns the control that holds the focus after the key. If the focus has not moved within 10
// seconds the old id comes back, so a comparison with the expected button fails.
int MenuRun::PressForFocus(WORD key, bool shift) const
{
    const int before = FocusedId();
    PressKey(key, shift);
    return WaitUntil([&] { return FocusedId() != before; }, 10000) ? FocusedId() : before;
}

bool MenuRun::WaitForFocus(int id, DWORD timeoutMs) const
{
    return WaitUntil([&] { return FocusedId() == id; }, timeoutMs);
}

bool MenuRun::Settle(DWORD timeoutMs) const
{
    // Answered only when the menu's thread is back in its message loop, so whatever command
    // it was running has ended by then.
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(menu, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer) != 0;
}

int MenuRun::FocusedId() const
{
    // GetFocus sees only the calling thread's windows, so the menu's thread is asked instead. 0
    // stands for no menu, a failed query or no focus.
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!menu || !GetGUIThreadInfo(GetWindowThreadProcessId(menu, nullptr), &info) ||
        !info.hwndFocus)
        return 0;
    return GetDlgCtrlID(info.hwndFocus);
}

// Gives the exit code, or -1 when no menu was found or it is still running after the timeout, so a
// comparison with 0 covers both a clean end and an end in time.
long MenuRun::WaitForEnd(DWORD timeoutMs)
{
    if (!process || WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0)
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<long>(code);
}

// The menu's own costs against their floors, each the median of many iterations in one run.
//   menubench OUT          every figure, one line each: "name: A B ratio"
//   menubench redraw-loop FOLDER PICTURE N
//                          only N redraws, for counting system calls from outside
//   menubench verify FOLDER
//                          the disc check's figures only, FOLDER a disc with install.sha256
//   menubench start OUT    the start and relaunch figures only
// OUT holds the discs that scripts/bench made: stored/, compressed/, big/ (10,001 entries),
// relaunch/ (1 MiB install.pak), each with install.exe, and pictures/.
#include "archive/OCIniFile.h"
#include "core/Sha256.h"
#include "launcher/DiscCheck.h"
#include "core/ByteSource.h"
#include "core/MenuLayout.h"
#include "graphics/OCImage.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The same name is used for the loose file in pictures/ and for the entry the menu's loader asks
// for, so both sides of the redraw ratio work on one picture.
const char* const kPicture = "exit_02.png";

// Seconds as a double. Only differences between two calls mean anything, as the counter's zero
// point is arbitrary.
double Now()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Takes a copy because sorting reorders it. With an even count it returns the upper of the two
// middle values: 300 timings give index 150. The list must not be empty, so callers need at least
// one run.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Microseconds, the median of `runs` timings after `warmUp` untimed ones.
double Time(int warmUp, int runs, const std::function<void()>& action)
{
    for (int i = 0; i < warmUp; ++i)
        action();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = Now();
        action();
        // The clock is read while the argument is computed, before push_back, so growth of the
        // vector is not part of a timing.
        times.push_back((Now() - start) * 1e6);
    }
    return Median(times);
}

// The ratio is a / b, so the menu's figure goes first and its floor second; above 1 means slower
// or larger than the floor. The flush lets each line appear before the next long measurement
// starts.
void Print(const char* name, double a, double b, const char* unit)
{
    std::printf("%s: %.1f %.1f %.2f (%s)\n", name, a, b, a / b, unit);
    std::fflush(stdout);
}

// A file that cannot be opened gives an empty string, which Verify turns into its "no list" error.
std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A 24-bit DIB section in a memory DC, the size of the menu's client area.
struct Canvas {
    Canvas()
    {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = 420;
        info.bmiHeader.biHeight = 300;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The DC's original bitmap is kept because a bitmap must not be deleted while it is
        // selected. The destructor therefore selects it back first, then deletes the bitmap and
        // the DC.
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

// The picture is loaded by bare name, so the disc's folder has to be the current directory. Load
// is inside the timed action, so each of the 300 timings covers finding, decoding and drawing the
// picture.
double Redraw(const std::string& folder)
{
    SetCurrentDirectoryA(folder.c_str());
    Canvas canvas;
    OCDibImage image;
    return Time(20, 300, [&] {
        image.Load(kPicture);
        image.Draw(canvas.dc);
    });
}

// The floor of a redraw: decoding the picture's bytes from memory and drawing them. With
// withFiles, also what the menu's design asks of every redraw however it is built (nothing
// is cached between opens): listing the folder's archives and opening one.
double RedrawFromMemory(const std::string& bytes, const std::string& folder, bool withFiles)
{
    // Needed for the relative "install.pak" below; the listing uses the full folder path.
    SetCurrentDirectoryA(folder.c_str());
    Canvas canvas;
    OCDibImage image;
    return Time(20, 300, [&] {
        if (withFiles) {
            WIN32_FIND_DATAA found;
            HANDLE search = FindFirstFileA((folder + "\\*.pak").c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                // Walks the search to its end without using the results, as the cost of the
                // complete listing is what is wanted.
                while (FindNextFileA(search, &found)) {}
                FindClose(search);
            }
            HANDLE file = CreateFileA("install.pak", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
            CloseHandle(file);
        }
        // Made anew in each pass so that decoding starts at the first byte again.
        core::MemorySource source(bytes.data(), bytes.size());
        DecodePicture(image, source);
        image.Draw(canvas.dc);
    });
}

// Owns the two handles of a started process. The zeroed info lets the destructor skip a process
// that never started. The destructor waits up to 30 seconds for the exit, so the window has to be
// closed before this object goes out of scope. Call Start once per object, as a second call would
// overwrite the handles.
struct Process {
    PROCESS_INFORMATION info = {};
    bool Start(const std::string& commandLine, const std::string& folder)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        // CreateProcessA takes a writable buffer for the command line, hence the copy.
        std::string line = commandLine;
        return CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                              folder.c_str(), &startup, &info) != FALSE;
    }
    ~Process()
    {
        if (info.hProcess) {
            WaitForSingleObject(info.hProcess, 30000);
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }
};

// Polls for a top-level window of the system's dialog class with this exact title. It knows
// nothing of processes, so a window left from an earlier run would be taken for the new one;
// CloseDialog waits for the exit for that reason.
HWND FindVisibleDialog(const std::string& title, DWORD timeoutMs)
{
    const DWORD until = GetTickCount() + timeoutMs;
    for (;;) {
        HWND window = FindWindowA("#32770", title.c_str());
        if (window && IsWindowVisible(window))
            return window;
        if (GetTickCount() > until)
            return nullptr;
        // Gives up only the rest of the time slice. A longer sleep would be added to the start
        // times measured through this loop.
        Sleep(0);
    }
}

// Ends the dialog as its cancel command would and waits for the process that owns the window. That
// process is looked up from the window, so it need not be the one the caller started.
void CloseDialog(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Opened before the message is posted: afterwards the process may be gone and its id no longer
    // valid.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    if (process) {
        WaitForSingleObject(process, 30000);
        CloseHandle(process);
    }
}

// Builds the title from the folder's own settings, since FindVisibleDialog can find the menu by
// nothing else. It leaves the current directory changed.
std::string MenuTitle(const std::string& folder)
{
    SetCurrentDirectoryA(folder.c_str());
    OCIniFile ini;
    OCString title, version;
    ini.ReadValue("install", "Title", title, "install.ini");
    ini.ReadValue("install", "Version", version, "install.ini");
    return menu::WindowTitle(title.GetText(), version.GetText());
}

// From the process start to the window accepting input (or showing): microseconds, -1 when
// the program did not start or showed no window.
double StartOnce(const std::string& commandLine, const std::string& folder,
                 const std::string& title, bool waitForVisible)
{
    Process process;
    const double start = Now();
    if (!process.Start(commandLine, folder))
        return -1;
    if (!waitForVisible)
        WaitForInputIdle(process.info.hProcess, 30000);
    HWND window = FindVisibleDialog(title, 30000);
    const double took = (Now() - start) * 1e6;
    if (!window)
        return -1;
    CloseDialog(window);
    return took;
}

struct Program {
    std::string commandLine, folder, title;
};

// The medians of both programs' starts, run in turns after one untimed start of each: the
// machine's drift over the runs then weighs on both alike.
bool StartInTurns(const Program& a, const Program& b, bool waitForVisible, int runs,
                  double& medianA, double& medianB)
{
    std::vector<double> timesA, timesB;
    for (int i = 0; i < runs + 1; ++i) {
        const double tookA = StartOnce(a.commandLine, a.folder, a.title, waitForVisible);
        const double tookB = StartOnce(b.commandLine, b.folder, b.title, waitForVisible);
        if (tookA < 0 || tookB < 0)
            return false;
        if (i > 0) {
            timesA.push_back(tookA);
            timesB.push_back(tookB);
        }
    }
    medianA = Median(timesA);
    medianB = Median(timesB);
    return true;
}

// Hovers two buttons in turn from outside: each hover moves the highlight, which redraws
// both. Returns the median time of one hover; the window stays open.
double Hover(HWND dialog, int hovers)
{
    HWND buttons[2] = {GetDlgItem(dialog, menu::kInstall), GetDlgItem(dialog, menu::kDirectX)};
    int n = 0;
    // The counter runs on through warm-up and timed hovers, so the two buttons strictly alternate
    // and the highlight has to move every time. SendMessageA returns only when the other process
    // has handled the message, which makes the work there part of the timing.
    return Time(10, hovers,
                [&] { SendMessageA(buttons[n++ % 2], WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)); });
}

// A started program together with its dialog. The destructor body closes the dialog first, and
// only then does the Process member wait and release its handles; the other order would wait for a
// program nobody had told to quit.
struct Window {
    Process process;
    HWND dialog = nullptr;
    bool Open(const std::string& commandLine, const std::string& folder, const std::string& title)
    {
        if (!process.Start(commandLine, folder))
            return false;
        WaitForInputIdle(process.info.hProcess, 30000);
        dialog = FindVisibleDialog(title, 30000);
        return dialog != nullptr;
    }
    SIZE_T PeakWorkingSet() const
    {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof(counters);
        // The peak never falls during a process's life, so a reading after the hovers includes
        // everything before them.
        GetProcessMemoryInfo(process.info.hProcess, &counters, sizeof(counters));
        return counters.PeakWorkingSetSize;
    }
    ~Window()
    {
        if (dialog)
            CloseDialog(dialog);
    }
};

int RedrawLoop(const std::string& folder, const std::string& picture, int n)
{
    SetCurrentDirectoryA(folder.c_str());
    Canvas canvas;
    OCDibImage image;
    // One load before the mark keeps first-time work out of the counted part, leaving N loads and
    // N draws.
    image.Load(picture.c_str());
    // The caller counts from outside: mark the start and the end on standard output.
    std::printf("start\n");
    std::fflush(stdout);
    // The pauses on both sides of the loop give an outside counter time to attach and to separate
    // its calls from the program's start and end.
    Sleep(500);
    for (int i = 0; i < n; ++i) {
        image.Load(picture.c_str());
        image.Draw(canvas.dc);
    }
    Sleep(500);
    std::printf("done %d\n", n);
    return 0;
}

// A drive that delivers at most this many bytes a second (0: as fast as the file system): each
// read returns no earlier than the drive could have delivered everything read so far.
double driveRate = 0;
// The start time in seconds and the bytes delivered since then. DriveRead computes its delay from
// both, so they must be reset together.
double driveStart = 0;
uint64_t driveBytes = 0;

// Call this before every timed pass. Otherwise the idle time since the last pass would count as
// time the drive had spent delivering, and the reads would come too fast.
void StartDrive()
{
    driveStart = Now();
    driveBytes = 0;
}

// Has the form the disc check's read option takes; the last parameter is not used, as reads go on
// from the file's own position.
BOOL DriveRead(HANDLE file, void* buffer, DWORD size, DWORD* read, uint64_t)
{
    const BOOL ok = ReadFile(file, buffer, size, read, nullptr);
    if (ok && driveRate > 0) {
        driveBytes += *read;
        // The due time follows from the total, not from this read alone, so rounding does not add
        // up. At 22e6 bytes a second the first 1 MiB is due 47.7 ms after the start; if 2 ms have
        // passed, the wait is 45.7 ms and Sleep gets 45.
        const double due = driveStart + static_cast<double>(driveBytes) / driveRate;
        const double wait = due - Now();
        if (wait > 0)
            Sleep(static_cast<DWORD>(wait * 1000));
    }
    return ok;
}

// The floor: the same files read in the same pieces, nothing else done with them.
void ReadListedFiles(const std::string& folder, const std::vector<std::string>& names)
{
    std::vector<char> piece(1u << 20);
    for (const std::string& name : names) {
        HANDLE file = CreateFileA((folder + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        DWORD read = 0;
        // Stops at a failed read or at one of zero bytes, which is how ReadFile reports the end of
        // a file.
        while (DriveRead(file, piece.data(), static_cast<DWORD>(piece.size()), &read, 0) && read)
            ;
        CloseHandle(file);
    }
}

int Verify(const std::string& folder)
{
    std::vector<std::string> names;
    std::istringstream list(ReadFileBytes(folder + "\\install.sha256"));
    for (std::string line; std::getline(list, line);)
        if (line.size() > 66)
            names.push_back(line.substr(66));
    if (names.empty()) {
        std::fprintf(stderr, "no list in %s\n", folder.c_str());
        return 1;
    }
    bool instructions = true;
    auto check = [&] {
        StartDrive();
        disccheck::Options options;
        options.read = DriveRead;
        options.shaInstructions = instructions;
        disccheck::DiscCheck run(folder.c_str(), options);
        if (!run.Start() || (run.Wait(), !run.Findings().empty())) {
            std::fprintf(stderr, "the bench disc does not check clean\n");
            std::exit(1);
        }
    };
    auto floor = [&] {
        StartDrive();
        ReadListedFiles(folder, names);
    };
    driveRate = 0;
    const double checked = Time(1, 5, check), read = Time(1, 5, floor);
    Print("verify", checked / 1e3, read / 1e3,
          core::Sha256::ProcessorHasInstructions()
              ? "ms, the menu's check of a 256 MiB disc against reading the same pieces, page "
                "cache, by the processor's SHA instructions: goal at most 2.0"
              : "ms, the same: this processor has no SHA instructions (the plain code)");
    instructions = false;
    const double plain = Time(1, 5, check);
    Print("verify-plain", plain / 1e3, read / 1e3,
          "ms, the same by the plain code (Windows 9x, processors without SHA instructions)");
    instructions = true;
    driveRate = 22e6;
    const double slowChecked = Time(0, 3, check), slowRead = Time(0, 3, floor);
    Print("verify-22MBps", slowChecked / 1e3, slowRead / 1e3,
          "ms, the same from a drive of 22 MB/s (16x DVD): goal at most 1.1");
    return 0;
}

// The start in menu mode and the relaunch from the disc, each against the bare dialog.
void StartFigures(const std::string& out, int runs)
{
    const std::string stored = out + "\\stored", relaunch = out + "\\relaunch";
    const Program bare = {"\"" + out + "\\bare_dialog.exe\" x", out, "Bare dialog"};
    double menu = -1, floor = -1;
    if (!StartInTurns(
            {"\"" + stored + "\\install.exe\" \"" + stored + "\"", stored, MenuTitle(stored)}, bare,
            false, runs, menu, floor))
        menu = -1;
    Print("start", menu, floor,
          "us, process start to input idle in menu mode, against the bare dialog");
    if (!StartInTurns({"\"" + relaunch + "\\install.exe\"", relaunch, MenuTitle(relaunch)}, bare,
                      true, runs, menu, floor))
        menu = -1;
    Print("relaunch", menu, floor,
          "us, no argument and a 1 MiB install.pak to the menu visible, against the bare dialog");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "verify")
        return Verify(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "start") {
        StartFigures(argv[2], 20);
        return 0;
    }
    if (argc == 5 && std::string(argv[1]) == "redraw-loop")
        return RedrawLoop(argv[2], argv[3], std::atoi(argv[4]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: menubench OUT | menubench start OUT | menubench redraw-loop "
                             "FOLDER PICTURE N\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string stored = out + "\\stored", compressed = out + "\\compressed",
                      big = out + "\\big", relaunch = out + "\\relaunch";
    const std::string picture = ReadFileBytes(out + "\\pictures\\" + kPicture);

    const double decodeOnly = RedrawFromMemory(picture, stored, false);
    const double floor = RedrawFromMemory(picture, stored, true);
    const double redraw = Redraw(stored);
    Print("redraw", redraw, floor,
          "us, stored PNG in a 17-entry archive, against decoding from memory plus one listing and "
          "one open");
    Print("redraw-compressed", Redraw(compressed), floor,
          "us, compressed PNG, against the same floor");
    Print("redraw-10k", Redraw(big), redraw, "us, 10,001-entry archive, against redraw");
    Print("redraw-decode-only", redraw, decodeOnly,
          "us, for reference: against decoding from memory alone, no file system work");

    const std::string title = MenuTitle(stored);
    const std::string bare = "\"" + out + "\\bare_dialog.exe\" x";
    StartFigures(out, 10);

    double hoverMenu = 0, hoverBare = 0;
    SIZE_T peakMenu = 0, peakBare = 0, peakMenuStart = 0;
    {
        Window menuWindow;
        if (menuWindow.Open("\"" + stored + "\\install.exe\" \"" + stored + "\"", stored, title)) {
            peakMenuStart = menuWindow.PeakWorkingSet();
            hoverMenu = Hover(menuWindow.dialog, 1000);
            peakMenu = menuWindow.PeakWorkingSet();
        }
    }
    {
        Window bareWindow;
        if (bareWindow.Open(bare, out, "Bare dialog")) {
            hoverBare = Hover(bareWindow.dialog, 1000);
            peakBare = bareWindow.PeakWorkingSet();
        }
    }
    // The same hovers on a screen at 200 % (192 dots per inch, read by the menu at its start):
    // the normal pictures drawn at twice their size by pixel repetition.
    double hover200 = 0;
    {
        HKEY desktop = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &desktop, nullptr);
        const DWORD dpi = 192;
        RegSetValueExA(desktop, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                       sizeof(dpi));
        {
            Window scaled;
            if (scaled.Open("\"" + stored + "\\install.exe\" \"" + stored + "\"", stored, title))
                hover200 = Hover(scaled.dialog, 1000);
        }
        RegDeleteValueA(desktop, "LogPixels");
        RegCloseKey(desktop);
    }
    Print("hover", hoverMenu, hoverBare,
          "us, one hover from outside redrawing two buttons, against the bare dialog");
    double hoverSounds = 0;
    {
        const std::string sounds = out + "\\sounds";
        Window soundsWindow;
        if (soundsWindow.Open("\"" + sounds + "\\install.exe\" \"" + sounds + "\"", sounds,
                              MenuTitle(sounds)))
            hoverSounds = Hover(soundsWindow.dialog, 1000);
    }
    Print("hover-sounds", hoverSounds, hoverMenu,
          "us, the same hover on a disc with a hover sound of 0.2 s, against without: goal at most "
          "1.1");
    Print("hover-200", hover200, hoverMenu,
          "us, the same hover at 200 % screen scale, against the hover at 100 %");
    Print("hover-design", hoverMenu, hoverBare + 2 * floor,
          "us, the same against the bare dialog plus the redraw floor of its two buttons");
    Print("memory", peakMenu / 1024.0, peakBare / 1024.0,
          "KiB, peak working set after 1,000 hovers, against the bare dialog");
    Print("memory-hovers", peakMenu / 1024.0, peakMenuStart / 1024.0,
          "KiB, the menu's peak working set after 1,000 hovers, against before them");
    return 0;
}

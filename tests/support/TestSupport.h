#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Folder of the running test program; the helper programs and install.exe lie there.
std::string ModuleFolder();
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// Where a relaunch from sourceFolder puts its copies under temporaryFolder, worked out here on
// its own: "OCM" and the FNV-1a hash (32 bits) of the folder's upper-cased ANSI bytes followed
// by its volume's serial number (4 bytes, little-endian), in 8 upper-case hex digits. No
// trailing backslash.
std::string ExpectedPlace(const std::string& sourceFolder, const std::string& temporaryFolder);

// A 32-bit top-down DIB section selected into a memory DC: something to draw into or copy
// the screen into, and read back pixel by pixel (0xRRGGBB).
class DibCanvas {
public:
    DibCanvas(int width, int height, DWORD fill = 0x00ABCDEF);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    DWORD At(int x, int y);

    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    DWORD* pixels = nullptr;
};

// A fresh folder under the system's temporary folder, removed with its content at the end.
// Its name holds the hint as given, so a hint with a blank makes a folder with a blank.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const std::string& hint = "t");
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string operator/(const std::string& name) const { return path + "\\" + name; }

private:
    std::string path;
};

void RemoveTree(const std::string& path);

// A registry key made for one test and deleted with its subkeys at the end.
class ScopedRegKey {
public:
    ScopedRegKey(HKEY root, const std::string& path, REGSAM view = 0);
    ~ScopedRegKey();
    ScopedRegKey(const ScopedRegKey&) = delete;
    ScopedRegKey& operator=(const ScopedRegKey&) = delete;

    void SetString(const char* name, const std::string& value, DWORD type = REG_SZ);
    HKEY Handle() const { return key; }

private:
    HKEY root;
    std::string path;
    REGSAM view;
    HKEY key = nullptr;
};

// One registry value set for a test and put back as it was at the end: the old value where
// there was one (the prefix's own settings stay), else removed with the key when the test
// made the key. data holds the value's bytes (a string without its terminator, or a DWORD's).
class ScopedRegValue {
public:
    ScopedRegValue(HKEY root, const std::string& path, const char* name, DWORD type,
                   const std::string& data);
    ~ScopedRegValue();
    ScopedRegValue(const ScopedRegValue&) = delete;
    ScopedRegValue& operator=(const ScopedRegValue&) = delete;

private:
    HKEY root;
    std::string path;
    std::string name;
    HKEY key = nullptr;
    bool createdKey = false;
    bool hadValue = false;
    DWORD oldType = 0;
    std::string oldData;
};

// Sets an environment variable for this process and the children it starts; restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();

private:
    std::string name;
    std::string old;
    bool had;
};

// What the recorder helper wrote: one record per run.
struct Record {
    std::vector<std::string> args;
    std::string commandLine;
    std::string workingDirectory;
    std::string module;
};
std::vector<Record> ReadRecords(const std::string& path);

struct ProcessResult {
    bool started = false;
    bool ended = false;
    DWORD exitCode = 0;
};

// Runs a command line (its first word names the program) in a working directory and waits
// for its end.
// With outputFile, its standard output and error go to that file (no shell in between).
ProcessResult RunProcess(const std::string& commandLine, const std::string& workingDirectory,
                         DWORD timeoutMs = 60000, const std::string& outputFile = "");

// A program started and left running; terminated at the end if it has not ended.
class ChildProcess {
public:
    ChildProcess(const std::string& commandLine, const std::string& workingDirectory);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return process != nullptr; }
    DWORD Id() const { return id; }
    HANDLE Handle() const { return process; }
    // True when it ended within the time; its exit code then goes to *exitCode.
    bool Wait(DWORD timeoutMs, DWORD* exitCode = nullptr);

private:
    HANDLE process = nullptr;
    DWORD id = 0;
};

// Watches for message boxes (#32770 windows) of one process, records what each shows and
// presses the buttons given, in order (the last one again for any further box).
struct ShownBox {
    std::string caption;
    std::string text;
    std::wstring wideCaption; // as UTF-16, whatever the ANSI code page
    std::wstring wideText;
    std::vector<int> buttons;
};

class MessageBoxAnswerer {
public:
    // beforeAnswer, when given, runs on the watcher thread before a box is answered.
    using Hook = std::function<void(size_t index, const ShownBox& box)>;
    explicit MessageBoxAnswerer(std::vector<int> answers, DWORD processId = GetCurrentProcessId(),
                                Hook beforeAnswer = {});
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    std::vector<ShownBox> Boxes();
    bool WaitForBoxes(size_t count, DWORD timeoutMs = 20000);

private:
    void Watch();

    std::vector<int> answers;
    DWORD processId;
    Hook beforeAnswer;
    std::mutex lock;
    std::vector<ShownBox> boxes;
    std::vector<HWND> answered;
    std::vector<std::string> mismatches; // boxes without the button asked for
    std::atomic<bool> stop{false};
    std::thread watcher;
};

/*
 * Gives the launcher tests their files, folders, registry values, environment, child processes and
 * message box answers. The scoped types change something in the constructor and put it back or
 * remove it in the destructor, so they have to be destroyed in reverse order when they touch the
 * same thing. Processes are started with a time limit or ended by their owner, and their reports
 * are read back from text files. Message boxes are answered by a watcher thread that shares its
 * lists with the test's thread under a lock. Loading the program also installs a filter that turns
 * a fault into a failing exit code.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include <fstream>
#include <sstream>

namespace {

// A test program that faults must fail: Wine's debugger, which takes an unhandled fault,
// ends the program with a success code. The fault is said, and the program ends with it.
LONG WINAPI EndOnFault(EXCEPTION_POINTERS* fault)
{
    const DWORD code = fault && fault->ExceptionRecord ? fault->ExceptionRecord->ExceptionCode : 1;
    std::fprintf(stderr, "the test program faulted: exception 0x%08lx at %p\n",
                 static_cast<unsigned long>(code),
                 fault && fault->ExceptionRecord ? fault->ExceptionRecord->ExceptionAddress
                                                 : nullptr);
    std::fflush(stderr);
    // Ends the process at once, without running destructors. An exit code of 0 would read as
    // success, so it is replaced by 1.
    TerminateProcess(GetCurrentProcess(), code ? code : 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The initializer runs during static initialization, so the filter is in place before main starts
// the tests.
const LPTOP_LEVEL_EXCEPTION_FILTER kPreviousFilter = SetUnhandledExceptionFilter(EndOnFault);

} // namespace

// The result has no trailing backslash; callers add one before the file name.
std::string ModuleFolder()
{
    (void)kPreviousFilter;
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\'));
}

// A file that is missing or cannot be opened gives an empty string, the same as an empty file.
// Binary mode keeps line ends as they are.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Works out the folder the launcher should use: OCM and eight hex digits, directly in the
// temporary folder. The digits hash the upper-cased source path together with the serial number of
// its volume, so "D:\Game A" and "d:\game a" share one place.
std::string ExpectedPlace(const std::string& sourceFolder, const std::string& temporaryFolder)
{
    std::string upper = sourceFolder;
    if (!upper.empty())
        CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
    std::string root;
    if (sourceFolder.size() >= 2 && sourceFolder[1] == ':') {
        root = sourceFolder.substr(0, 2) + "\\";
    } else if (sourceFolder.rfind("\\\\", 0) == 0) {
        // Finds the backslash after the share name: for \\srv\share\dir the searches stop at 5 and
        // then 11, which gives the root \\srv\share\. With nothing after the share, the whole path
        // is taken.
        const size_t share = sourceFolder.find('\\', sourceFolder.find('\\', 2) + 1);
        root = sourceFolder.substr(0, share) + "\\";
    }
    DWORD serial = 0;
    // The call wants a root that ends in a backslash. A path without a root or a volume that
    // cannot be read counts as serial 0, so there is still a name to compare.
    if (root.empty() ||
        !GetVolumeInformationA(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        serial = 0;
    // 32-bit FNV-1a: each byte is xored in first and the result multiplied afterwards. The order
    // of the steps and of the bytes decides the name.
    uint32_t hash = 2166136261u;
    auto add = [&](unsigned char byte) { hash = (hash ^ byte) * 16777619u; };
    for (char c : upper)
        add(static_cast<unsigned char>(c));
    // The serial goes in low byte first: 0x12345678 adds 78, 56, 34, 12.
    for (int shift = 0; shift < 32; shift += 8)
        add(static_cast<unsigned char>(serial >> shift));
    char name[16];
    std::snprintf(name, sizeof(name), "OCM%08X", static_cast<unsigned>(hash));
    std::string folder = temporaryFolder;
    // The tests set TMP with a trailing backslash, and the place must not contain two in a row.
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder + "\\" + name;
}

// The condition is tried before the time is looked at, so it runs at least once even with a
// timeout of 0.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
}

DibCanvas::DibCanvas(int width, int height, DWORD fill) : width(width), height(height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top down, so pixel (x, y) is at y * width + x.
    // Rows of 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    bitmap =
        CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
    previous = SelectObject(dc, bitmap);
    for (int i = 0; i < width * height; ++i)
        pixels[i] = fill;
}

DibCanvas::~DibCanvas()
{
    // A bitmap cannot be deleted while it is selected into a device context, so the earlier one
    // goes back first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

DWORD DibCanvas::At(int x, int y)
{
    // GDI may hold drawing calls back in a batch; they must be carried out before the pixels are
    // read directly from memory. The mask then drops the unused top byte.
    GdiFlush();
    return pixels[y * width + x] & 0xFFFFFF;
}

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "\\" + name;
            // A read-only file cannot be deleted. The directory test below uses the attributes
            // from the search, which this call does not change.
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        // An open search can keep the folder in use, so it is closed before the folder is removed.
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

ScopedTempFolder::ScopedTempFolder(const std::string& hint)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    static int counter = 0;
    for (;;) {
        // The process id keeps test programs that run side by side apart, and the counter
        // separates folders with the same hint. A name that is already taken moves on to the next
        // number.
        path = std::string(temp) + "oc-" + hint + "-" + std::to_string(GetCurrentProcessId()) +
               "-" + std::to_string(++counter);
        if (CreateDirectoryA(path.c_str(), nullptr))
            break;
    }
}

ScopedTempFolder::~ScopedTempFolder()
{
    RemoveTree(path);
}

ScopedRegKey::ScopedRegKey(HKEY root, const std::string& path, REGSAM view)
    : root(root), path(path), view(view)
{
    RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key,
                    nullptr);
}

ScopedRegKey::~ScopedRegKey()
{
    if (key)
        RegCloseKey(key);
    RegDeleteTreeA(root, path.c_str());
    RegDeleteKeyExA(root, path.c_str(), view, 0);
}

ScopedRegValue::ScopedRegValue(HKEY root, const std::string& path, const char* name, DWORD type,
                               const std::string& data)
    : root(root), path(path), name(name)
{
    DWORD disposition = 0;
    if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        &disposition) != ERROR_SUCCESS) {
        key = nullptr;
        return;
    }
    // Remembered so that the destructor removes the key only if it was created here.
    createdKey = disposition == REG_CREATED_NEW_KEY;
    DWORD size = 0;
    // The first query only asks for the size and type; the second fetches the bytes. Type and
    // bytes are both kept, so the old value goes back exactly as it was.
    if (RegQueryValueExA(key, name, nullptr, &oldType, nullptr, &size) == ERROR_SUCCESS) {
        oldData.assign(size, '\0');
        hadValue = RegQueryValueExA(key, name, nullptr, &oldType,
                                    reinterpret_cast<BYTE*>(&oldData[0]), &size) == ERROR_SUCCESS;
        oldData.resize(size);
    }
    // The stored size of a REG_SZ value includes its terminating zero, so "abc" is written as 4
    // bytes. Data of other types is written as given.
    const std::string stored = type == REG_SZ ? data + std::string(1, '\0') : data;
    RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(stored.data()),
                   static_cast<DWORD>(stored.size()));
}

ScopedRegValue::~ScopedRegValue()
{
    if (!key)
        return;
    // A value that did not exist before is deleted rather than left behind empty.
    if (hadValue)
        RegSetValueExA(key, name.c_str(), 0, oldType, reinterpret_cast<const BYTE*>(oldData.data()),
                       static_cast<DWORD>(oldData.size()));
    else
        RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
    if (createdKey)
        RegDeleteKeyA(root, path.c_str());
}

void ScopedRegKey::SetString(const char* name, const std::string& value, DWORD type)
{
    RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name(name)
{
    char buffer[4096];
    const DWORD n = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
    // On success the count leaves out the terminating zero. When the buffer is too small it is the
    // size needed, which is why a count of 4096 or more is not taken as text.
    had = n > 0 && n < sizeof(buffer);
    if (had)
        old.assign(buffer, n);
    SetEnvironmentVariableA(name, value.c_str());
}

ScopedEnv::~ScopedEnv()
{
    // A null value removes the variable from the environment.
    SetEnvironmentVariableA(name.c_str(), had ? old.c_str() : nullptr);
}

// Reads the key=value lines of the recorder. Several arg lines add up in order, and unknown keys
// are skipped.
std::vector<Record> ReadRecords(const std::string& path)
{
    std::vector<Record> records;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    Record current;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        // Only the first equals sign separates, so arg=a=b gives the value a=b. A line without
        // one, such as end, has an empty value.
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "arg")
            current.args.push_back(value);
        else if (key == "cmdline")
            current.commandLine = value;
        else if (key == "cwd")
            current.workingDirectory = value;
        else if (key == "module")
            current.module = value;
        else if (key == "end") {
            // A record counts only once its end line is there, so a file read while it is still
            // being written yields no partial record.
            records.push_back(current);
            current = Record();
        }
    }
    return records;
}

// Starts the program and waits for it. A failed start leaves started unset; a timeout leaves
// started set and ended unset. With an output file, both standard output and standard error go
// there.
ProcessResult RunProcess(const std::string& commandLine, const std::string& workingDirectory,
                         DWORD timeoutMs, const std::string& outputFile)
{
    ProcessResult result;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    // CreateProcess takes the command line as a writable buffer, so it gets a copy.
    std::string writable = commandLine;
    HANDLE output = INVALID_HANDLE_VALUE;
    if (!outputFile.empty()) {
        // The handle must be inheritable for the child to write to it, and handle inheritance is
        // switched on below only when there is an output file.
        SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
        output = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE)
            return result;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    const BOOL started = CreateProcessA(
        nullptr, &writable[0], nullptr, nullptr, output != INVALID_HANDLE_VALUE, 0, nullptr,
        workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup, &info);
    // The child has its own inherited handle, so the parent's is closed whether or not the start
    // succeeded.
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    if (!started)
        return result;
    result.started = true;
    CloseHandle(info.hThread);
    if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        result.ended = true;
        GetExitCodeProcess(info.hProcess, &result.exitCode);
    } else {
        TerminateProcess(info.hProcess, 99);
    }
    CloseHandle(info.hProcess);
    return result;
}

ChildProcess::ChildProcess(const std::string& commandLine, const std::string& workingDirectory)
{
    // Through the wide call, as a shell starts a program: paths past MAX_PATH included.
    const auto wide = [](const std::string& text) {
        // One character per byte plus the terminator is room enough. The length -1 makes the call
        // convert and count the terminating zero too, so "abc" gives 4 characters.
        std::wstring out(text.size() + 1, L'\0');
        out.resize(MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &out[0],
                                       static_cast<int>(out.size())));
        return out;
    };
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    std::wstring writable = wide(commandLine);
    const std::wstring folder = wide(workingDirectory);
    if (CreateProcessW(nullptr, &writable[0], nullptr, nullptr, FALSE, 0, nullptr,
                       workingDirectory.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        CloseHandle(info.hThread);
        process = info.hProcess;
        id = info.dwProcessId;
    }
}

ChildProcess::~ChildProcess()
{
    // The handle is null when the start failed. A child that is still running is ended here, so it
    // does not outlive the test.
    if (process) {
        if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
            TerminateProcess(process, 99);
        CloseHandle(process);
    }
}

// False means that the process never started or is still running; exitCode is then left untouched.
bool ChildProcess::Wait(DWORD timeoutMs, DWORD* exitCode)
{
    if (!process || WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (exitCode)
        GetExitCodeProcess(process, exitCode);
    return true;
}

// Members are initialized in the order of their declaration, not of this list. The watcher must
// come after everything Watch uses, since the thread starts at once.
MessageBoxAnswerer::MessageBoxAnswerer(std::vector<int> answers, DWORD processId, Hook beforeAnswer)
    : answers(std::move(answers)),
      processId(processId),
      beforeAnswer(std::move(beforeAnswer)),
      watcher([this] { Watch(); })
{
}

MessageBoxAnswerer::~MessageBoxAnswerer()
{
    // The thread must have ended before the mismatches are read, because they are read here
    // without the lock.
    stop = true;
    watcher.join();
    for (const std::string& mismatch : mismatches)
        ADD_FAILURE() << mismatch;
}

std::vector<ShownBox> MessageBoxAnswerer::Boxes()
{
    // Returns a copy made under the lock, so the caller can look at it while the watcher adds more
    // boxes.
    std::lock_guard<std::mutex> guard(lock);
    return boxes;
}

bool MessageBoxAnswerer::WaitForBoxes(size_t count, DWORD timeoutMs)
{
    // A box is recorded and its answer posted under one lock, so a counted box has been answered,
    // though it may still be closing.
    return WaitUntil([&] { return Boxes().size() >= count; }, timeoutMs);
}

namespace {

struct Search {
    // 0 accepts the boxes of every process.
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectBoxes(HWND window, LPARAM parameter)
{
    auto* search = reinterpret_cast<Search*>(parameter);
    char className[64] = {};
    GetClassNameA(window, className, sizeof(className));
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // A message box is a dialog with its text in the static control 0xFFFF (other dialogs,
    // such as the menu itself, have none).
    if (lstrcmpA(className, "#32770") == 0 && IsWindowVisible(window) &&
        GetDlgItem(window, 0xFFFF) != nullptr &&
        (search->processId == 0 || owner == search->processId))
        search->found.push_back(window);
    return TRUE;
}

std::string WindowText(HWND window)
{
    char text[4096] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

std::wstring WideWindowText(HWND window)
{
    wchar_t text[4096] = {};
    GetWindowTextW(window, text, 4096);
    return text;
}

} // namespace

void MessageBoxAnswerer::Watch()
{
    while (!stop) {
        // Each round collects the open boxes first and then handles those not answered yet. A box
        // stays open for a while after its answer is posted, so without the answered list it would
        // be recorded twice.
        Search search{processId, {}};
        EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&search));
        for (HWND box : search.found) {
            std::lock_guard<std::mutex> guard(lock);
            bool seen = false;
            for (HWND done : answered)
                seen = seen || done == box;
            if (seen)
                continue;
            ShownBox shown;
            shown.caption = WindowText(box);
            shown.text = WindowText(GetDlgItem(box, 0xFFFF));
            shown.wideCaption = WideWindowText(box);
            shown.wideText = WideWindowText(GetDlgItem(box, 0xFFFF));
            for (int id = IDOK; id <= IDNO; ++id) {
                if (GetDlgItem(box, id))
                    shown.buttons.push_back(id);
            }
            const size_t index = boxes.size();
            // The last answer repeats for further boxes: with {IDYES, IDNO} the third box gets
            // IDNO too. An empty list means OK, or the first button found if there is no OK,
            // without a mismatch.
            int answer = answers.empty() ? IDOK : answers[std::min(index, answers.size() - 1)];
            if (!GetDlgItem(box, answer) && !shown.buttons.empty()) {
                // A box of another kind than the test expects: it fails (when the answerer
                // ends, on the test's thread), and the box is still closed so nothing hangs.
                if (!answers.empty())
                    mismatches.push_back("the box \"" + shown.caption + "\" (" + shown.text +
                                         ") has no button " + std::to_string(answer));
                answer = shown.buttons.front();
            }
            // The hook runs on the watcher thread while the lock is held, so it must not call
            // Boxes or WaitForBoxes on this answerer.
            if (beforeAnswer)
                beforeAnswer(index, shown);
            boxes.push_back(shown);
            answered.push_back(box);
            // This is the message a dialog gets when its button is clicked. It is posted, not
            // sent, so the watcher does not wait for the box to deal with it.
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
        }
        // Forget boxes that are gone, so a reused handle counts as a new box.
        std::lock_guard<std::mutex> guard(lock);
        // Erasing moves the next handle into position i, so the index advances only when the entry
        // stays.
        for (size_t i = 0; i < answered.size();) {
            if (!IsWindow(answered[i]))
                answered.erase(answered.begin() + static_cast<long>(i));
            else
                ++i;
        }
        Sleep(30);
    }
}

#include "Launcher.h"

#include "StartProgram.h"
#include "base/AnsiPaths.h"
#include "base/Handles.h"
#include "base/OCException.h"
#include "base/OCPath.h"
#include "base/SystemFunctions.h"
#include "Language.h"
#include "ui/Prompts.h"

#include <cstring>
#include "core/FileLookup.h"

namespace {

const char* const kPlacePrefix = "OCM";

// The serial number of the volume that holds folder ("D:", "D:\\x", "\\\\server\\share\\x"):
// two discs in one drive are two products. 0 when it cannot be read.
DWORD VolumeSerial(const char* folder)
{
    OCString root;
    if (folder[0] && folder[1] == ':') {
        root.Assign(folder, 2);
        root.Append("\\");
    } else if (folder[0] == '\\' && folder[1] == '\\') {
        // Up to the share's backslash: \\server\\share\\.
        int separators = 0;
        const char* p = folder;
        for (; *p; p = CharNextA(p)) {
            if (*p == '\\' && ++separators == 4)
                break;
        }
        root.Assign(folder, static_cast<int>(p - folder));
        root.Append("\\");
    } else {
        return 0;
    }
    DWORD serial = 0;
    OCErrorMode quiet(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    if (!GetVolumeInformationA(root.GetText(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        serial = 0;
    return serial;
}

bool SameFolder(const char* a, const char* b)
{
    if (lstrcmpiA(a, b) == 0)
        return true;
    // b first: the relaunch's place, mostly missing when the names differ, fails at once.
    OCString shortA(260), shortB(260);
    return GetShortPathNameA(b, shortB.text, shortB.GetCapacity()) &&
           GetShortPathNameA(a, shortA.text, shortA.GetCapacity()) &&
           lstrcmpiA(shortA.GetText(), shortB.GetText()) == 0;
}

// Bytes of a file, or -1 when it cannot be found. The attributes where the system has the
// call (a folder listing costs several times as much), else FindFirstFileA (Windows 95).
LONGLONG FileSize(const char* path)
{
    if (const auto attributesEx = Kernel32Functions().getFileAttributesExA) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!attributesEx(path, GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return -1;
        return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    WIN32_FIND_DATAA found;
    if (!OCFindHandle(FindFirstFileA(path, &found)))
        return -1;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return -1;
    return (static_cast<LONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

// True when both files hold the same bytes.
bool SameContent(const char* a, const char* b)
{
    OCHandle first(CreateFileA(a, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr));
    if (!first)
        return false;
    OCHandle second(CreateFileA(b, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    bool same = second.IsValid();
    static char left[16384], right[16384];
    while (same) {
        DWORD n = 0, m = 0;
        if (!ReadFile(first.Get(), left, sizeof(left), &n, nullptr) ||
            !ReadFile(second.Get(), right, sizeof(right), &m, nullptr) || n != m ||
            std::memcmp(left, right, n) != 0) {
            same = false;
            break;
        }
        if (n == 0)
            break;
    }
    return same;
}

// Removes the copies, unless a menu still runs from the place (its program file cannot be
// deleted then): that menu's files stay as they are.
void RemoveCopies(const char* place)
{
    OCString program;
    program.Format("%s\\install.exe", place);
    SetFileAttributesA(program.GetText(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileA(program.GetText()) &&
        GetFileAttributesA(program.GetText()) != INVALID_FILE_ATTRIBUTES)
        return;
    for (const char* file : lookup::kRelaunchFiles) {
        OCString destination;
        destination.Format("%s\\%s", place, file);
        SetFileAttributesA(destination.GetText(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(destination.GetText());
    }
    RemoveDirectoryA(place);
}

// Copies the disc's files into the place, each checked whole. A file the disc does not have
// leaves no stale copy of another run behind. False when a copy fails (a missing or read-only
// temporary folder, a file in the place's name, a full disk): a cut-off copy is deleted, the
// others too unless a menu runs from the place. A file that cannot be replaced because the
// same product's menu runs from it, and already holds the same bytes, counts as copied.
bool MakeCopies(const char* place)
{
    if (!CreateDirectoryA(place, nullptr)) {
        const DWORD attributes = GetFileAttributesA(place);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return false;
    }
    for (const char* file : lookup::kRelaunchFiles) {
        OCString destination;
        destination.Format("%s\\%s", place, file);
        // A read-only copy left by an earlier run must not stop this one.
        SetFileAttributesA(destination.GetText(), FILE_ATTRIBUTE_NORMAL);
        const LONGLONG size = FileSize(file);
        if (size < 0) {
            DeleteFileA(destination.GetText());
            continue;
        }
        // A copy cut short by a full disk may stay behind: its size says so.
        const bool copied = CopyFileA(file, destination.GetText(), FALSE) != 0;
        const bool whole = FileSize(destination.GetText()) == size;
        if (whole && (copied || SameContent(file, destination.GetText())))
            continue;
        if (!whole)
            DeleteFileA(destination.GetText());
        RemoveCopies(place);
        return false;
    }
    return true;
}

// The menu from the disc's own folder, when no copy can run: the disc stays in use while the
// menu is open, but the player gets the menu.
int RunInPlace(const char* sourceFolder)
{
    return RunMenuMode(sourceFolder);
}

} // namespace

int ShowUnusableFolder(PathFault fault)
{
    const DWORD code = GetLastError();
    const OCTexts texts = ChooseTextsForThisDisc();
    // The folder is named in the player's words, not by a path no call can use.
    const texts::Text what =
        fault == PathFault::TooLong ? texts::Text::FolderTooLong : texts::Text::UnusableFolder;
    ShowErrorText(nullptr, code, texts.Format(what, {texts.Get(texts::Text::SetupFolder)}), texts);
    return 0;
}

unsigned long HashBytes(const void* bytes, size_t count, unsigned long hash)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
        hash = ((hash ^ p[i]) * 16777619UL) & 0xFFFFFFFFUL;
    return hash;
}

void GetRelaunchPlace(const char* sourceFolder, OCString& place)
{
    // FNV-1a over the folder without regard to case and the serial number of its volume: the
    // same disc, the same place; another disc in the same drive, another place.
    OCString upper;
    upper.Assign(sourceFolder);
    if (!upper.IsEmpty())
        CharUpperBuffA(upper.text, lstrlenA(upper.text));
    const DWORD serial = VolumeSerial(sourceFolder);
    const unsigned char serialBytes[4] = {
        static_cast<unsigned char>(serial), static_cast<unsigned char>(serial >> 8),
        static_cast<unsigned char>(serial >> 16), static_cast<unsigned char>(serial >> 24)};
    const unsigned long hash = HashBytes(serialBytes, sizeof(serialBytes),
                                         HashBytes(upper.GetText(), lstrlenA(upper.GetText())));
    OCString temp;
    if (!GetAnsiTempFolder(temp))
        GetPlainTempFolder(temp);
    place.Format("%s\\%s%08lX", temp.GetText(), kPlacePrefix, hash);
}

bool IsRelaunchPlace(const char* folder, const char* sourceFolder)
{
    // Only a folder named like a place can be one: its short name too keeps the first two
    // letters of the prefix. Any other is told at once, without asking for the volume.
    const char* name = folder;
    for (const char* p = folder; *p; p = CharNextA(p)) {
        if ((*p == '\\' || *p == '/') && p[1])
            name = p + 1;
    }
    if ((name[0] | 0x20) != 'o' || (name[1] | 0x20) != 'c')
        return false;
    OCString place;
    GetRelaunchPlace(sourceFolder, place);
    return SameFolder(folder, place.GetText());
}

int RunRelaunch()
{
    OCString module, temp;
    PathFault fault = PathFault::None;
    if (!GetAnsiModulePath(module, nullptr, &fault))
        return ShowUnusableFolder(fault);
    OCString sourceFolder;
    OCPath modulePath;
    modulePath.Assign(module.GetText());
    modulePath.GetDirectory(sourceFolder);
    // No usable temporary folder: the menu runs where it is.
    if (!GetAnsiTempFolder(temp))
        return RunInPlace(sourceFolder.GetText());
    OCString place;
    GetRelaunchPlace(sourceFolder.GetText(), place);
    if (!MakeCopies(place.GetText()))
        return RunInPlace(sourceFolder.GetText());

    OCString copyPath;
    copyPath.Format("%s\\install.exe", place.GetText());

    // Both parts quoted: a blank in either folder would otherwise split the argument, and an
    // unquoted path with blanks may start another program than the copy.
    OCString commandLine;
    AppendQuotedArgument(commandLine, copyPath.GetText());
    commandLine.Append(" ");
    AppendQuotedArgument(commandLine, sourceFolder.GetText());

    SetCurrentDirectoryA(place.GetText());
    bool started = false;
    {
        OCHandle copyFile(CreateFileA(copyPath.GetText(), 0, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_ARCHIVE, nullptr));
        // Inherited by the copy, unused by it.
        OCHandle self(OpenProcess(SYNCHRONIZE, TRUE, GetCurrentProcessId()));
        OCHandle process;
        started = StartProgram(commandLine.GetText(), place.GetText(), &process);
        if (started)
            WaitForInputIdle(process.Get(), INFINITE);
    }
    if (started)
        return 0;
    // The copy could not start (a temporary folder that forbids running programs, say): its
    // files go, and the menu runs from the disc's folder.
    SetCurrentDirectoryA(sourceFolder.GetText());
    RemoveCopies(place.GetText());
    return RunInPlace(sourceFolder.GetText());
}

int RunLauncher(int argumentCount, char** arguments)
{
    // Relative names (install.ini, the pictures, the relaunch files) refer to the program
    // folder from here on.
    OCString programFolder;
    GetModuleFolder(programFolder, nullptr);
    SetCurrentDirectoryA(programFolder.GetText());

    if (argumentCount == 0)
        return RunRelaunch();
    if (argumentCount == 1)
        return RunMenuMode(arguments[0]);
    return 0;
}

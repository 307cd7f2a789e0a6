/*
 * Locates the DirectX setup files, runs the setup through DSETUP.dll, and covers what follows: a
 * text for its error codes and the shell's restart box. DirectXSetupLibrary keeps the module and
 * the function bound from it together, so Load has to succeed before Run does anything. The
 * remaining functions share no state and hand their results back through their parameters.
 */
#include "DirectXSetup.h"

#include "base/AnsiPaths.h"
#include "base/FileQueries.h"
#include "base/OCPath.h"
#include "base/SystemFunctions.h"
#include "base/Unicode.h"

#include <cstring>

namespace {

const DWORD kSetupFlags = 0x10018; // core run-time, display and sound drivers

} // namespace

bool DirectXSetupMessage(int result, texts::Text& text)
{
    // For 0, 1 and codes not listed here, text is left untouched.
    switch (result) {
    case -1:
        text = texts::Text::DirectXUnsupportedWindows;
        return true;
    case -6:
        text = texts::Text::DirectXNoDiskSpace;
        return true;
    case -9:
        text = texts::Text::DirectXInternalError;
        return true;
    case -11:
        text = texts::Text::DirectXUnsupportedSystem;
        return true;
    case -15:
        text = texts::Text::DirectXNeedsAdministrator;
        return true;
    case -16:
        text = texts::Text::DirectXUnsupportedCpu;
        return true;
    default:
        return false;
    }
}

bool DirectXSetupLibrary::Load()
{
    OCString path;
    GetModuleFolder(path, nullptr);
    path.Append("\\DSETUP.dll");
    // Its companion dsetup32.dll lies beside it.
    library.Reset(LoadLibraryExA(path.GetText(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    // Bound by ordinal 5, not by name. When that fails the library is let go and setup stays null,
    // which Run tests.
    setup = FetchFunction<decltype(setup)>(library.Get(), MAKEINTRESOURCEA(5));
    if (!setup)
        library.Reset();
    return setup != nullptr;
}

int DirectXSetupLibrary::Run(HWND owner, const char* setupFolder)
{
    // The function takes a writable string, hence the copy. Without a bound function the result is
    // 0, the same value as for done, so callers have to heed Load's answer first.
    OCString folder;
    folder.Assign(setupFolder);
    return setup ? setup(owner, folder.text, kSetupFlags) : 0;
}

void FindSetupFolder(const char* sourceFolder, OCString& folder)
{
    // The result parameter also holds the candidate being tested, so each early return leaves the
    // found path in it.
    folder.Assign("directX");
    if (FileExists(folder.GetText()))
        return;
    // In menu mode the current folder is the temporary one: the disc's own files lie in the
    // source folder, wherever the disc was copied to (a hard disk, a share, a download).
    if (sourceFolder && *sourceFolder) {
        folder.Assign(sourceFolder);
        if (!EndsWithBackslash(folder.GetText()))
            folder.Append("\\");
        folder.Append("directX");
        if (FileExists(folder.GetText()))
            return;
    }
    // Empty drives fail quietly instead of bringing up the system's "no disk" box.
    OCErrorMode quiet(SEM_FAILCRITICALERRORS);
    // Back to the relative name, which is the result when there is no CD-ROM drive at all.
    // Otherwise the loop overwrites it for each drive, drive 3 giving "D:\directX".
    folder.Assign("directX");
    for (int drive = FindDrive(DRIVE_CDROM, -1, nullptr, nullptr); drive != -1;
         drive = FindDrive(DRIVE_CDROM, drive, nullptr, nullptr)) {
        folder.Format("%c:\\%s", 'A' + drive, "directX");
        if (FileExists(folder.GetText()))
            break;
    }
}

int RestartPromptText(Platform platform, const std::wstring& reason, BYTE* buffer, int size)
{
    if (platform == Platform::Windows9x) {
        std::string ansi;
        // The terminator counts towards the size; a reason that fails here leaves the buffer
        // unwritten.
        if (!NarrowTo(reason, CP_ACP, ansi) || static_cast<int>(ansi.size()) + 1 > size)
            return 0;
        std::memcpy(buffer, ansi.c_str(), ansi.size() + 1);
        return static_cast<int>(ansi.size()) + 1;
    }
    const int bytes = static_cast<int>((reason.size() + 1) * sizeof(wchar_t));
    if (bytes > size)
        return 0;
    std::memcpy(buffer, reason.c_str(), bytes);
    return bytes;
}

bool ShowSystemRestartPrompt(HWND owner, const std::wstring& reason)
{
    const auto restart = Shell32Functions().restartDialog;
    if (!restart)
        return false;
    // Zero-filled so that a reason that does not fit shows as an empty one, in either encoding.
    // The buffer holds 511 UTF-16 units and the terminator.
    BYTE text[1024] = {};
    RestartPromptText(RunningPlatform(), reason, text, sizeof(text));
    restart(owner, text, EWX_REBOOT);
    return true;
}

#include "Launcher.h"

#include "StartProgram.h"
#include "base/OCPath.h"

namespace {

const char* const kRelaunchFiles[] = {"DSETUP.dll", "dsetup32.dll", "install.pak", "install.exe"};

} // namespace

int RunRelaunch()
{
    OCString temp(260);
    GetTempPathA(temp.GetCapacity(), temp.text);

    for (const char* file : kRelaunchFiles) {
        OCString destination;
        destination.Format("%s\\%s", temp.GetText(), file);
        // A read-only copy left by an earlier run must not stop this one.
        SetFileAttributesA(destination.GetText(), FILE_ATTRIBUTE_NORMAL);
        CopyFileA(file, destination.GetText(), FALSE);
    }

    OCString sourceFolder;
    GetModuleFolder(sourceFolder, nullptr);
    SetCurrentDirectoryA(temp.GetText());

    OCString copyPath;
    copyPath.Assign(temp.GetText());
    if (!EndsWithBackslash(copyPath.GetText()))
        copyPath.Append("\\");
    copyPath.Append("install.exe");

    // Both parts quoted: a blank in either folder would otherwise split the argument, and an
    // unquoted path with blanks may start another program than the copy.
    OCString commandLine;
    AppendQuotedArgument(commandLine, copyPath.GetText());
    commandLine.Append(" ");
    AppendQuotedArgument(commandLine, sourceFolder.GetText());

    HANDLE copyFile = CreateFileA(copyPath.GetText(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_ARCHIVE, nullptr);
    // Inherited by the copy, unused by it.
    HANDLE self = OpenProcess(SYNCHRONIZE, TRUE, GetCurrentProcessId());

    HANDLE process = nullptr;
    if (StartProgram(commandLine.GetText(), nullptr, &process)) {
        WaitForInputIdle(process, INFINITE);
        CloseHandle(process);
    }
    if (self)
        CloseHandle(self);
    if (copyFile != INVALID_HANDLE_VALUE)
        CloseHandle(copyFile);
    return 0;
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
    if (argumentCount == 1) {
        g_sourceFolder.Assign(arguments[0]);
        return RunMenuMode();
    }
    return 0;
}

#include "Launcher.h"

#include "StartProgram.h"
#include "base/AnsiPaths.h"
#include "base/OCException.h"
#include "base/OCPath.h"

namespace {

const char* const kRelaunchFiles[] = {"DSETUP.dll", "dsetup32.dll", "install.pak", "install.exe"};

const char* const kPlacePrefix = "OCM";

const char* const kUnusableFolder =
    "%sの名前を扱えません。\nこのシステムの文字コードで表せない文字を含み、短い名前 (8.3 形式) もありません。";

void GetTemporaryFolder(OCString& temp)
{
    if (!GetAnsiTempFolder(temp)) {
        temp.Empty();
        temp.Append(nullptr, 260);
        GetTempPathA(temp.GetCapacity(), temp.text);
        RemoveTrailingBackslash(temp);
    }
}

// A folder that no ANSI call can name: nothing could be copied or started from it.
int ShowUnusableFolder(const char* which)
{
    OCString text;
    text.Format(kUnusableFolder, which);
    OCErrorException(text.GetText()).Show(nullptr);
    return 0;
}

} // namespace

void GetRelaunchPlace(const char* sourceFolder, OCString& place)
{
    // FNV-1a over the folder without regard to case: the same disc, the same place.
    OCString upper;
    upper.Assign(sourceFolder);
    if (!upper.IsEmpty())
        CharUpperBuffA(upper.text, lstrlenA(upper.text));
    unsigned long hash = 2166136261UL;
    for (const char* p = upper.GetText(); *p; ++p)
        hash = ((hash ^ static_cast<unsigned char>(*p)) * 16777619UL) & 0xFFFFFFFFUL;
    OCString temp;
    GetTemporaryFolder(temp);
    place.Format("%s\\%s%08lX", temp.GetText(), kPlacePrefix, hash);
}

bool IsRelaunchPlace(const char* folder)
{
    OCPath path;
    path.Assign(folder);
    OCString parent;
    path.GetDirectory(parent);
    const char* name = folder + lstrlenA(parent.GetText());
    if (*name == '\\')
        ++name;
    if (CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, name, 3, kPlacePrefix, 3) != CSTR_EQUAL)
        return false;
    OCString temp;
    GetTemporaryFolder(temp);
    if (lstrcmpiA(parent.GetText(), temp.GetText()) == 0)
        return true;
    OCString shortParent(260), shortTemp(260);
    return GetShortPathNameA(parent.GetText(), shortParent.text, shortParent.GetCapacity()) &&
           GetShortPathNameA(temp.GetText(), shortTemp.text, shortTemp.GetCapacity()) &&
           lstrcmpiA(shortParent.GetText(), shortTemp.GetText()) == 0;
}

int RunRelaunch()
{
    OCString module, temp;
    if (!GetAnsiModulePath(module, nullptr))
        return ShowUnusableFolder("セットアップのフォルダ");
    if (!GetAnsiTempFolder(temp))
        return ShowUnusableFolder("一時フォルダ");
    OCString sourceFolder;
    OCPath modulePath;
    modulePath.Assign(module.GetText());
    modulePath.GetDirectory(sourceFolder);
    OCString place;
    GetRelaunchPlace(sourceFolder.GetText(), place);
    CreateDirectoryA(place.GetText(), nullptr);

    for (const char* file : kRelaunchFiles) {
        OCString destination;
        destination.Format("%s\\%s", place.GetText(), file);
        // A read-only copy left by an earlier run must not stop this one.
        SetFileAttributesA(destination.GetText(), FILE_ATTRIBUTE_NORMAL);
        CopyFileA(file, destination.GetText(), FALSE);
    }
    SetCurrentDirectoryA(place.GetText());

    OCString copyPath;
    copyPath.Format("%s\\install.exe", place.GetText());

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

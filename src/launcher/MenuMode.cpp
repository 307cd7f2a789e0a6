#include "Launcher.h"

#include "OCProductInfo.h"
#include "archive/OCIniFile.h"
#include "base/OCException.h"
#include "base/OCPath.h"
#include "base/OCSystemInfo.h"
#include "ui/MenuDialog.h"

#include <initializer_list>

namespace {

const char* const kTemporaryFiles[] = {"%s\\install.pak", "%s\\DSETUP.dll", "%s\\dsetup32.dll"};

void GetTemporaryFolder(OCString& temp)
{
    temp.Empty();
    temp.Append(nullptr, 260);
    GetTempPathA(temp.GetCapacity(), temp.text);
}

// The program's own file is removed at the next restart only where the relaunch put it: a
// menu started by hand from a folder of setup files must not delete the publisher's file.
bool RunsFromTemporaryFolder(const OCString& module, const OCString& temp)
{
    OCPath path;
    path.Assign(module.text);
    OCString folder;
    path.GetDirectory(folder);
    OCString tempFolder;
    tempFolder.Assign(temp.text);
    RemoveTrailingBackslash(tempFolder);
    if (lstrcmpiA(folder.GetText(), tempFolder.GetText()) == 0)
        return true;
    OCString shortFolder(260), shortTemp(260);
    return GetShortPathNameA(folder.GetText(), shortFolder.text, shortFolder.GetCapacity()) &&
           GetShortPathNameA(tempFolder.GetText(), shortTemp.text, shortTemp.GetCapacity()) &&
           lstrcmpiA(shortFolder.GetText(), shortTemp.GetText()) == 0;
}

void ScheduleRemoval(const OCString& temp)
{
    OCString module;
    GetModulePath(module, nullptr);
    if (!RunsFromTemporaryFolder(module, temp))
        return;
    OCSystemInfo info;
    switch (info.GetPlatform()) {
    case 1: {
        // Windows 95/98/Me delete each NUL entry of WININIT.INI's [rename] at their next start.
        OCString shortPath(260);
        GetShortPathNameA(module.text, shortPath.text, shortPath.GetCapacity());
        OCString wininit(260);
        GetWindowsDirectoryA(wininit.text, wininit.GetCapacity());
        wininit.Append("\\WININIT.INI");
        OCIniFile ini;
        ini.WriteValue("rename", "nul", shortPath.GetText(), wininit.GetText());
        break;
    }
    case 2: {
        // The program's own copy, and the setup library in case it could not be deleted now.
        OCString setupLibrary;
        setupLibrary.Format("%s\\DSETUP.dll", temp.GetText());
        for (const char* path : {module.GetText(), setupLibrary.GetText()}) {
            SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
            MoveFileExA(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        }
        break;
    }
    default:
        break;
    }
}

void DeleteTemporaryFiles()
{
    OCString temp;
    GetTemporaryFolder(temp);
    for (const char* format : kTemporaryFiles) {
        OCString path;
        path.Format(format, temp.GetText());
        SetFileAttributesA(path.GetText(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.GetText());
    }
    ScheduleRemoval(temp);
}

} // namespace

int RunMenuMode()
{
    int exitCode = 0;
    OCString instanceName;
    instanceName.Assign("Installer");
    try {
        OCIniFile ini;
        ini.ReadValue("install", "Name", instanceName, kSettingsFile);
    } catch (const OCErrorException& error) {
        // A damaged settings entry: say so, as for errors inside the menu, and clean up.
        error.Show(nullptr);
        DeleteTemporaryFiles();
        return 0;
    }

    HANDLE marker = CreateEventA(nullptr, TRUE, TRUE, instanceName.GetText());
    if (!marker)
        return 0;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(marker);
        return 0;
    }

    try {
        exitCode = static_cast<int>(RunMenuDialog());
    } catch (const OCErrorException& error) {
        error.Show(nullptr);
    }
    DeleteTemporaryFiles();
    CloseHandle(marker);
    return exitCode;
}

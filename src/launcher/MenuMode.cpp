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

void ScheduleRemoval(const OCString& module, const OCString& place)
{
    OCSystemInfo info;
    switch (info.GetPlatform()) {
    case 1: {
        // Windows 95/98/Me delete each NUL entry of WININIT.INI's [rename] at their next start;
        // they remove no folders there, so the empty place stays.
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
        // The program's own copy, the setup library in case it could not be deleted now, and
        // then the place itself, empty by then.
        OCString setupLibrary;
        setupLibrary.Format("%s\\DSETUP.dll", place.GetText());
        for (const char* path : {module.GetText(), setupLibrary.GetText(), place.GetText()}) {
            SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
            MoveFileExA(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        }
        break;
    }
    default:
        break;
    }
}

// The copies are deleted only where the relaunch put them: a menu started by hand with one
// argument from a folder of setup files must not delete or schedule the publisher's files.
void DeleteTemporaryFiles()
{
    OCString module;
    GetModulePath(module, nullptr);
    OCPath path;
    path.Assign(module.text);
    OCString place;
    path.GetDirectory(place);
    if (!IsRelaunchPlace(place.GetText()))
        return;
    for (const char* format : kTemporaryFiles) {
        OCString file;
        file.Format(format, place.GetText());
        SetFileAttributesA(file.GetText(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(file.GetText());
    }
    ScheduleRemoval(module, place);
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

#include "Launcher.h"

#include "Language.h"
#include "Menu.h"
#include "OCProductInfo.h"
#include "archive/OCIniFile.h"
#include "base/AnsiPaths.h"
#include "base/Handles.h"
#include "base/OCException.h"
#include "base/OCPath.h"
#include "base/OCSystemInfo.h"
#include "base/SystemFunctions.h"
#include "core/FileLookup.h"
#include "ui/Prompts.h"

#include <cstring>
#include <initializer_list>

namespace {

void ScheduleRemoval(const OCString& module, const OCString& place, const OCTexts& texts)
{
    switch (RunningPlatform()) {
    case Platform::Windows9x: {
        // Windows 95/98/Me delete each NUL entry of WININIT.INI's [rename] at their next start;
        // they remove no folders there, so the empty place stays.
        OCString shortPath(260);
        GetShortPathNameA(module.text, shortPath.text, shortPath.GetCapacity());
        OCString wininit(260);
        GetWindowsDirectoryA(wininit.text, wininit.GetCapacity());
        wininit.Append("\\WININIT.INI");
        OCIniFile ini;
        OCFileBoxPrompt prompt(texts);
        try {
            ini.WriteValue("rename", "nul", shortPath.GetText(), wininit.GetText(), &prompt);
        } catch (const OCException&) {
            // WININIT.INI stays as it was; the copy is left for the temporary folder's own
            // clean-up.
        }
        break;
    }
    case Platform::NT: {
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
    case Platform::Unknown:
        break;
    }
}

// True when the program runs from the place that a relaunch from the source folder made.
// Asked at the start, while the disc that started it is still in its drive.
bool RunsFromItsPlace(const char* sourceFolder)
{
    OCString folder;
    GetModuleFolder(folder, nullptr);
    return IsRelaunchPlace(folder.GetText(), sourceFolder);
}

// The copies are deleted only where the relaunch put them: a menu started by hand with one
// argument from a folder of setup files (or from another program's folder in the temporary
// folder) must not delete or schedule the publisher's files.
void DeleteTemporaryFiles(bool fromItsPlace, const OCTexts& texts)
{
    if (!fromItsPlace)
        return;
    OCString module, place;
    GetModulePath(module, nullptr);
    GetModuleFolder(place, nullptr);
    // The relaunch's copies but the program, which cannot delete itself while it runs.
    for (const char* name : lookup::kRelaunchFiles) {
        if (std::strcmp(name, lookup::kProgramFile) == 0)
            continue;
        OCString file;
        file.Format("%s\\%s", place.GetText(), name);
        SetFileAttributesA(file.GetText(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(file.GetText());
    }
    ScheduleRemoval(module, place, texts);
}

// The single-instance marker. The product's name names it where Windows takes it as an
// object name; a name that is too long, holds a backslash or belongs to another kind of object
// gives way to one derived from it (the same product, the same name). Null when no marker can
// be made: the menu then runs without one.
OCHandle CreateInstanceMarker(const char* name, bool& alreadyRunning)
{
    alreadyRunning = false;
    const bool usable = lstrlenA(name) < MAX_PATH && !std::strchr(name, '\\');
    OCHandle marker(usable ? CreateEventA(nullptr, TRUE, TRUE, name) : nullptr);
    if (!marker) {
        OCString derived;
        derived.Format("OCMenu-%08lX-%d", HashBytes(name, lstrlenA(name)), lstrlenA(name));
        marker.Reset(CreateEventA(nullptr, TRUE, TRUE, derived.GetText()));
    }
    if (marker && GetLastError() == ERROR_ALREADY_EXISTS)
        alreadyRunning = true;
    return marker;
}

} // namespace

int RunMenuMode(const char* sourceFolder)
{
    // The menu takes no text: without an input method its window is activated without one
    // being set up for it (a third of its set-up under Wine), and keys reach the buttons as
    // they are pressed.
    if (const auto disableIme = Imm32Functions().disableIme)
        disableIme(static_cast<DWORD>(-1));
    int exitCode = 0;
    const bool fromItsPlace = RunsFromItsPlace(sourceFolder);
    // One read of install.ini for the language and the marker's name; when it did not open,
    // the name's read asks with its prompt.
    OCString settingsText;
    bool settingsRead = false;
    const OCTexts texts = ChooseTextsForThisDisc(&settingsText, &settingsRead);
    OCString instanceName;
    instanceName.Assign("Installer");
    try {
        OCIniFile ini;
        OCFileBoxPrompt prompt(texts);
        if (settingsRead)
            ini.FindValue("install", "Name", instanceName, settingsText);
        else
            ini.ReadValue("install", "Name", instanceName, kSettingsFile, &prompt);
    } catch (const OCErrorException& error) {
        // A damaged settings entry: say so, as for errors inside the menu, and clean up.
        ShowError(nullptr, error, texts);
        DeleteTemporaryFiles(fromItsPlace, texts);
        return 0;
    }

    bool alreadyRunning = false;
    const OCHandle marker = CreateInstanceMarker(instanceName.GetText(), alreadyRunning);
    if (alreadyRunning)
        return 0;

    try {
        OCMenu menu(sourceFolder, texts);
        exitCode = static_cast<int>(menu.Run());
    } catch (const OCErrorException& error) {
        ShowError(nullptr, error, texts);
    }
    DeleteTemporaryFiles(fromItsPlace, texts);
    return exitCode;
}

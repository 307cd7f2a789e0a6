#pragma once

#include "base/Handles.h"
#include "base/OCString.h"
#include "base/OCSystemInfo.h"

#include "core/PlayerTexts.h"

#include <string>

// The text for a failed result of the DirectX setup; false for results shown as nothing.
bool DirectXSetupMessage(int result, texts::Text& text);

// DSETUP.dll, bound at run time from the program's own folder (a disc without it still shows
// its menu), for one run of its set-up.
class DirectXSetupLibrary {
public:
    // False when the library or its set-up function is missing.
    bool Load();
    // DirectXSetup with the core run-time, display and sound drivers: 0 done, 1 done and a
    // restart needed, a negative error otherwise.
    int Run(HWND owner, const char* setupFolder);

private:
    OCModule library;
    int(WINAPI* setup)(HWND, LPSTR, DWORD) = nullptr;
};

// Where the DirectX setup files are: "directX" in the current folder, else in the source
// folder, else at the root of the first CD-ROM drive (from Z: down) that has one. The last
// one looked at when none has it.
void FindSetupFolder(const char* sourceFolder, OCString& folder);

// Fills the restart prompt's reason as the shell export wants it: ANSI bytes on the 9x family,
// UTF-16 otherwise. Returns the number of bytes used, terminator included; 0 when it does not
// fit.
int RestartPromptText(Platform platform, const std::wstring& reason, BYTE* buffer, int size);

// The shell's own "restart now?" box with the reason. False when the system has none (the
// caller then asks itself).
bool ShowSystemRestartPrompt(HWND owner, const std::wstring& reason);

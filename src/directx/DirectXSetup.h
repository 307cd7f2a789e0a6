#pragma once

#include "base/OCString.h"

// The texts of the DirectX action, as the user sees them.
extern const char* const kDirectXSetupMissing;

// Message for a failed result of the DirectX setup, or null for results shown as nothing.
const char* DirectXSetupMessage(int result);

// Fills the restart prompt's text as the shell export wants it: ANSI bytes on the 9x family
// (platform 1), UTF-16 otherwise. Returns the number of bytes used, terminator included.
int RestartPromptText(int platform, BYTE* buffer, int size);

// Where the DirectX setup files are: "directX" in the current folder, else in the source
// folder, else at the root of the first CD-ROM drive (from Z: down) that has one. The last
// one looked at when none has it.
void FindSetupFolder(OCString& folder);

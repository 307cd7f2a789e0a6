#pragma once

#include "OCProductInfo.h"
#include "core/Collection.h"
#include "ui/OCTexts.h"

#include <windows.h>

#include <vector>

// The runtimes a game needs, run before its installer: each whose Unless= does not hold, in
// order, in a small window that names it where the menu was; each waited for and judged by its
// exit code. A failure asks the player, naming the runtime, whether to go on with the
// installer. Returns false when the player chose not to; restartNeeded is set when one asked
// for a restart (offered once, after the installer).
bool RunPrerequisites(HWND menu, const char* sourceFolder,
                      const std::vector<const collection::Prerequisite*>& list,
                      OCProductInfo& machine, const OCTexts& texts, bool& restartNeeded);

// Runs a program of the source folder (with its arguments) and waits for its end, as INSTALL's
// installer is run; false, with the system's error, when it cannot start, else its exit code.
bool RunForExitCode(const char* sourceFolder, const char* commandLine, DWORD& exitCode);

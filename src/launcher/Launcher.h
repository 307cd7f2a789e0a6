#pragma once

#include "base/AnsiPaths.h"
#include "base/OCString.h"

// Relaunch mode: copy the disc's files into a place of their own in the temporary folder, start the
// copy with the source folder as its one argument, wait until it is ready for input. Returns 0.
// When no copy can be made or started, the menu runs in place (menu mode in this process).
int RunRelaunch();

// Menu mode for the disc in sourceFolder (the one argument, unchanged). Returns the exit code.
int RunMenuMode(const char* sourceFolder);

// The start step and the choice of mode by the argument count (program name not counted).
int RunLauncher(int argumentCount, char** arguments);

// The place of one disc's copies under the temporary folder: "OCM" and a hash of the source
// folder and its volume's serial number, so that two products' (or two discs') menus never
// share files, while the same disc started again finds its own place (and its running menu)
// again.
void GetRelaunchPlace(const char* sourceFolder, OCString& place);
// FNV-1a over the bytes, continuing from hash: short stable names for the same input.
unsigned long HashBytes(const void* bytes, size_t count, unsigned long hash = 2166136261UL);
// True when folder is exactly the place that a relaunch from sourceFolder makes.
bool IsRelaunchPlace(const char* folder, const char* sourceFolder);
// The box for a disc folder that no ANSI call can name (nothing could be copied or started from
// it), in the player's words. Returns 0, the program's exit code.
int ShowUnusableFolder(PathFault fault);

#pragma once

#include "base/OCString.h"

// Relaunch mode: copy the disc's files into a place of their own in the temporary folder, start the copy with the
// source folder as its one argument, wait until it is ready for input. Returns 0.
int RunRelaunch();

// Menu mode, with g_sourceFolder stored. Returns the exit code.
int RunMenuMode();

// The start step and the choice of mode by the argument count (program name not counted).
int RunLauncher(int argumentCount, char** arguments);

// The place of one disc's copies under the temporary folder: "OCM" and a hash of the source
// folder, so that two products' menus never share files, while the same disc started again
// finds its own place (and its running menu) again.
void GetRelaunchPlace(const char* sourceFolder, OCString& place);
// True when folder is such a place: a folder named OCM... directly in the temporary folder.
bool IsRelaunchPlace(const char* folder);

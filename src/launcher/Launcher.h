#pragma once

// Relaunch mode: copy the disc's files into the temporary folder, start the copy with the
// source folder as its one argument, wait until it is ready for input. Returns 0.
int RunRelaunch();

// Menu mode, with g_sourceFolder stored. Returns the exit code.
int RunMenuMode();

// The start step and the choice of mode by the argument count (program name not counted).
int RunLauncher(int argumentCount, char** arguments);

#include "Launcher.h"
#include "base/OCException.h"

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int exitCode = 0;
    try {
        // msvcrt splits the command line by the Windows rules.
        exitCode = RunLauncher(__argc - 1, __argv + 1);
    } catch (...) {
        // Out of memory and aborted prompts outside the menu end the program quietly.
    }
    return exitCode;
}

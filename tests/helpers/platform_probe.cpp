// Ends with the platform the program's own query reports, so that a test can look at it
// under another Windows version setting of the prefix.
#include "base/OCSystemInfo.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    OCSystemInfo info;
    return static_cast<int>(info.GetPlatform());
}

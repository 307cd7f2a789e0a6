#include "OCSystemInfo.h"

#include <windows.h>

int OCSystemInfo::GetPlatform()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info))
        return 0;
    return static_cast<int>(info.dwPlatformId);
}

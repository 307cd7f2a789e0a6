#include "OCSystemInfo.h"

#include "SystemFunctions.h"

Platform OCSystemInfo::GetPlatform()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info))
        return Platform::Unknown;
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        return Platform::Windows9x;
    case VER_PLATFORM_WIN32_NT:
        return Platform::NT;
    default:
        return Platform::Unknown;
    }
}

bool OCSystemInfo::Is64BitWindows()
{
#ifdef _WIN64
    return true;
#else
    // Absent before XP SP2, and absent means 32-bit Windows.
    const auto isWow64 = Kernel32Functions().isWow64Process;
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
#endif
}

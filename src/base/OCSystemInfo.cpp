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

bool OCSystemInfo::Is64BitWindows()
{
#ifdef _WIN64
    return true;
#else
    // IsWow64Process came with XP SP2: fetched at run time, and absent means 32-bit Windows.
    using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    auto isWow64 = reinterpret_cast<IsWow64ProcessFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
#endif
}

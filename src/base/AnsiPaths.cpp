#include "AnsiPaths.h"

#include "OCPath.h"
#include "OCSystemInfo.h"

namespace {

using GetTempPathWFunction = DWORD(WINAPI*)(DWORD, LPWSTR);
using GetModuleFileNameWFunction = DWORD(WINAPI*)(HMODULE, LPWSTR, DWORD);
using GetShortPathNameWFunction = DWORD(WINAPI*)(LPCWSTR, LPWSTR, DWORD);

// Fetched at run time: the 9x family exports them as stubs at best.
FARPROC Kernel32(const char* name)
{
    return GetProcAddress(GetModuleHandleA("KERNEL32.DLL"), name);
}

bool IsNtFamily()
{
    OCSystemInfo info;
    return info.GetPlatform() == 2;
}

// False when a character has no ANSI form.
bool Convert(const wchar_t* path, OCString& out)
{
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, nullptr, 0, nullptr, &lossy);
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    if (n == 0) {
        // NT 4 knows no WC_NO_BEST_FIT_CHARS.
        flags = 0;
        n = WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, &lossy);
    }
    if (n <= 0 || lossy)
        return false;
    out.Empty();
    out.Append(nullptr, n < 260 ? 260 : n);
    WideCharToMultiByte(CP_ACP, flags, path, -1, out.text, n, nullptr, nullptr);
    out.length = lstrlenA(out.text);
    return true;
}

} // namespace

bool ToAnsiPath(const wchar_t* path, OCString& out)
{
    if (Convert(path, out))
        return true;
    auto getShortPathName = reinterpret_cast<GetShortPathNameWFunction>(
        reinterpret_cast<void*>(Kernel32("GetShortPathNameW")));
    if (!getShortPathName)
        return false;
    wchar_t shortPath[MAX_PATH + 1];
    const DWORD n = getShortPathName(path, shortPath, MAX_PATH + 1);
    return n != 0 && n <= MAX_PATH && Convert(shortPath, out);
}

bool GetAnsiTempFolder(OCString& out)
{
    auto getTempPath = reinterpret_cast<GetTempPathWFunction>(
        reinterpret_cast<void*>(Kernel32("GetTempPathW")));
    wchar_t wide[MAX_PATH + 1];
    const DWORD n = IsNtFamily() && getTempPath ? getTempPath(MAX_PATH + 1, wide) : 0;
    if (n != 0 && n <= MAX_PATH) {
        if (!ToAnsiPath(wide, out))
            return false;
    } else {
        out.Empty();
        out.Append(nullptr, 260);
        GetTempPathA(out.GetCapacity(), out.text);
    }
    RemoveTrailingBackslash(out);
    return true;
}

bool GetAnsiModulePath(OCString& out, HMODULE module)
{
    if (IsNtFamily()) {
        auto getModuleFileName = reinterpret_cast<GetModuleFileNameWFunction>(
            reinterpret_cast<void*>(Kernel32("GetModuleFileNameW")));
        wchar_t wide[MAX_PATH + 1];
        const DWORD n = getModuleFileName ? getModuleFileName(module, wide, MAX_PATH + 1) : 0;
        if (n != 0 && n <= MAX_PATH && ToAnsiPath(wide, out))
            return true;
    }
    out.Empty();
    out.Append(nullptr, 260);
    GetModuleFileNameA(module, out.text, out.GetCapacity());
    return !IsNtFamily();
}

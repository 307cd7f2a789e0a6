#pragma once

#include <windows.h>

// The system functions the program fetches at run time instead of importing them: each one is
// missing on some Windows it must start on (the 9x family lacks the Unicode ones or has them
// as stubs, IsWow64Process came with XP SP2, RestartDialog is exported by number only). Each
// library's group is looked up once, on its first use; a null member is a function that
// system does not have.
struct KernelFunctions {
    DWORD(WINAPI* getTempPathW)(DWORD, LPWSTR);
    DWORD(WINAPI* getModuleFileNameW)(HMODULE, LPWSTR, DWORD);
    DWORD(WINAPI* getShortPathNameW)(LPCWSTR, LPWSTR, DWORD);
    BOOL(WINAPI* isWow64Process)(HANDLE, PBOOL);
    LANGID(WINAPI* getUserDefaultUILanguage)(); // Windows 2000 and later
};
struct UserFunctions {
    int(WINAPI* messageBoxW)(HWND, LPCWSTR, LPCWSTR, UINT);
    LRESULT(WINAPI* defWindowProcW)(HWND, UINT, WPARAM, LPARAM);
    // SetWindowLongPtrW on 64 bits, SetWindowLongW on 32.
    LONG_PTR(WINAPI* setWindowLongPtrW)(HWND, int, LONG_PTR);
    LRESULT(WINAPI* callWindowProcW)(WNDPROC, HWND, UINT, WPARAM, LPARAM);
    UINT(WINAPI* getDpiForWindow)(HWND); // Windows 10 1607 and later
};
struct ShellFunctions {
    // Ordinal 59: the shell's "restart now?" box; the text is ANSI on 9x, UTF-16 on NT.
    int(WINAPI* restartDialog)(HWND, const void*, DWORD);
};

const KernelFunctions& Kernel32Functions();
const UserFunctions& User32Functions();
// Loads SHELL32.DLL on the first call and keeps it for the process's life.
const ShellFunctions& Shell32Functions();

// A function of a library the program loaded itself (by name, or MAKEINTRESOURCEA(ordinal)).
template <typename Function>
Function FetchFunction(HMODULE module, const char* name)
{
    return module
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

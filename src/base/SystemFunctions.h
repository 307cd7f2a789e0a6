#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <objbase.h>
#include <shellapi.h>

// The system functions the program fetches at run time instead of importing them: each one is
// missing on some Windows it must start on (the 9x family lacks the Unicode ones or has them
// as stubs, IsWow64Process came with XP SP2, RestartDialog is exported by number only). Each
// library's group is looked up once, on its first use; a null member is a function that
// system does not have.
// Where the system header declares a function as the program calls it, its type comes from
// the header (decltype), so the compiler checks every call.
struct KernelFunctions {
    decltype(&::GetTempPathW) getTempPathW;
    decltype(&::GetModuleFileNameW) getModuleFileNameW;
    decltype(&::GetShortPathNameW) getShortPathNameW;
    decltype(&::CreateFileW) createFileW;
    decltype(&::IsWow64Process) isWow64Process;                     // XP SP2 and later
    decltype(&::GetUserDefaultUILanguage) getUserDefaultUILanguage; // Windows 2000 and later
    decltype(&::GetFileAttributesExA) getFileAttributesExA;         // Windows 98 and NT 4
    decltype(&::GetFileAttributesExW) getFileAttributesExW;         // the NT family
};
struct UserFunctions {
    decltype(&::MessageBoxW) messageBoxW;
    decltype(&::DefWindowProcW) defWindowProcW;
    // SetWindowLongPtrW on 64 bits; on 32 the header makes that name a macro for
    // SetWindowLongW, whose LONG is the same size as a LONG_PTR there.
    LONG_PTR(WINAPI* setWindowLongPtrW)(HWND, int, LONG_PTR);
    decltype(&::CallWindowProcW) callWindowProcW;
    decltype(&::GetDpiForWindow) getDpiForWindow; // Windows 10 1607 and later
    decltype(&::DrawTextW) drawTextW;
};
struct GdiFunctions {
    decltype(&::AddFontMemResourceEx) addFontMemResourceEx;       // Windows 2000 and later
    decltype(&::RemoveFontMemResourceEx) removeFontMemResourceEx; // the same
};
struct SoundFunctions {
    decltype(&::PlaySoundA) playSoundA;
    decltype(&::waveOutGetNumDevs) waveOutGetNumDevs;
};
struct ShellFunctions {
    // Ordinal 59, RestartDialog, which no header of the toolchain declares (it is exported by
    // number only); the text is ANSI on 9x and UTF-16 on NT, hence the untyped pointer.
    int(WINAPI* restartDialog)(HWND, const void*, DWORD);
    // SHOpenWithDialog, Windows Vista and later (Wine has it, answering E_NOTIMPL).
    struct OpenAsInfo {
        LPCWSTR file;
        LPCWSTR fileClass;
        int flags; // OAIF_ALLOW_REGISTRATION 1, OAIF_EXEC 4
    };
    HRESULT(WINAPI* openWithDialog)(HWND, const OpenAsInfo*);
    decltype(&::ShellExecuteA) shellExecuteA;
    decltype(&::ShellExecuteExA) shellExecuteExA;
};
struct ImeFunctions {
    // ImmDisableIME: Windows 2000 and later, and Wine; looked up by name, as older systems may
    // not have it.
    BOOL(WINAPI* disableIme)(DWORD thread);
};
struct ComFunctions {
    decltype(&::CoInitialize) coInitialize;
    decltype(&::CoUninitialize) coUninitialize;
    decltype(&::CoCreateInstance) coCreateInstance;
};

const KernelFunctions& Kernel32Functions();
const UserFunctions& User32Functions();
const GdiFunctions& Gdi32Functions();
// Loads WINMM.DLL on the first call (a disc with sounds): its start sets up the system's sound
// side, which a menu without sounds never needs.
const SoundFunctions& WinmmFunctions();
// Loads SHELL32.DLL on the first call and keeps it for the process's life: nothing of the
// shell is needed before a button is pressed.
const ShellFunctions& Shell32Functions();
// Loads OLE32.DLL on the first call (the DirectX check): its start under Wine alone took a
// sixth of the menu's start-up.
const ComFunctions& Ole32Functions();
// IMM32.DLL, the input method manager, on the first call.
const ImeFunctions& Imm32Functions();

// A function of a library the program loaded itself (by name, or MAKEINTRESOURCEA(ordinal)).
template <typename Function>
Function FetchFunction(HMODULE module, const char* name)
{
    return module
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

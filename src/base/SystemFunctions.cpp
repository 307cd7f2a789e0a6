#include "SystemFunctions.h"

namespace {

// The slot's own type picks the cast, so a table entry and its lookup cannot disagree on the
// signature.
template <typename Function>
void Fetch(Function& slot, HMODULE module, const char* name)
{
    slot = FetchFunction<Function>(module, name);
}

} // namespace

const KernelFunctions& Kernel32Functions()
{
    static const KernelFunctions functions = [] {
        KernelFunctions f = {};
        const HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
        Fetch(f.getTempPathW, kernel, "GetTempPathW");
        Fetch(f.getModuleFileNameW, kernel, "GetModuleFileNameW");
        Fetch(f.getShortPathNameW, kernel, "GetShortPathNameW");
        Fetch(f.createFileW, kernel, "CreateFileW");
        Fetch(f.isWow64Process, kernel, "IsWow64Process");
        Fetch(f.getUserDefaultUILanguage, kernel, "GetUserDefaultUILanguage");
        Fetch(f.getFileAttributesExA, kernel, "GetFileAttributesExA");
        Fetch(f.getFileAttributesExW, kernel, "GetFileAttributesExW");
        return f;
    }();
    return functions;
}

const UserFunctions& User32Functions()
{
    static const UserFunctions functions = [] {
        UserFunctions f = {};
        // GetModuleHandleA loads nothing and adds no reference. A null handle would leave every
        // member null through FetchFunction.
        const HMODULE user = GetModuleHandleA("USER32.DLL");
        Fetch(f.messageBoxW, user, "MessageBoxW");
        Fetch(f.defWindowProcW, user, "DefWindowProcW");
#ifdef _WIN64
        Fetch(f.setWindowLongPtrW, user, "SetWindowLongPtrW");
#else
        Fetch(f.setWindowLongPtrW, user, "SetWindowLongW");
#endif
        Fetch(f.callWindowProcW, user, "CallWindowProcW");
        Fetch(f.getDpiForWindow, user, "GetDpiForWindow");
        Fetch(f.drawTextW, user, "DrawTextW");
        return f;
    }();
    return functions;
}

const GdiFunctions& Gdi32Functions()
{
    static const GdiFunctions functions = [] {
        GdiFunctions f = {};
        const HMODULE gdi = GetModuleHandleA("GDI32.DLL");
        Fetch(f.addFontMemResourceEx, gdi, "AddFontMemResourceEx");
        Fetch(f.removeFontMemResourceEx, gdi, "RemoveFontMemResourceEx");
        return f;
    }();
    return functions;
}

const SoundFunctions& WinmmFunctions()
{
    static const SoundFunctions functions = [] {
        SoundFunctions f = {};
        const HMODULE winmm = LoadLibraryA("WINMM.DLL");
        Fetch(f.playSoundA, winmm, "PlaySoundA");
        Fetch(f.waveOutGetNumDevs, winmm, "waveOutGetNumDevs");
        return f;
    }();
    return functions;
}

const ShellFunctions& Shell32Functions()
{
    static const ShellFunctions functions = [] {
        ShellFunctions f = {};
        const HMODULE shell = LoadLibraryA("SHELL32.DLL");
        Fetch(f.restartDialog, shell, MAKEINTRESOURCEA(59));
        Fetch(f.openWithDialog, shell, "SHOpenWithDialog");
        Fetch(f.shellExecuteA, shell, "ShellExecuteA");
        Fetch(f.shellExecuteExA, shell, "ShellExecuteExA");
        return f;
    }();
    return functions;
}

const ImeFunctions& Imm32Functions()
{
    static const ImeFunctions functions = [] {
        ImeFunctions f = {};
        Fetch(f.disableIme, LoadLibraryA("IMM32.DLL"), "ImmDisableIME");
        return f;
    }();
    return functions;
}

const ComFunctions& Ole32Functions()
{
    static const ComFunctions functions = [] {
        ComFunctions f = {};
        const HMODULE ole = LoadLibraryA("OLE32.DLL");
        Fetch(f.coInitialize, ole, "CoInitialize");
        Fetch(f.coUninitialize, ole, "CoUninitialize");
        Fetch(f.coCreateInstance, ole, "CoCreateInstance");
        return f;
    }();
    return functions;
}

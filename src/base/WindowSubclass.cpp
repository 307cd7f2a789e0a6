/*
 * Replaces a window's procedure and later calls or restores the previous one. SubclassWindow
 * chooses the wide or the ANSI functions and records the choice in the returned WindowSubclass.
 * RestoreWindowProc and CallPreviousProc follow that record, so the same value must be kept for as
 * long as the window is subclassed.
 */
#include "WindowSubclass.h"

#include "DisplayText.h"

namespace {

using SetWindowLongWFunction = LONG_PTR(WINAPI*)(HWND, int, LONG_PTR);
using CallWindowProcWFunction = LRESULT(WINAPI*)(WNDPROC, HWND, UINT, WPARAM, LPARAM);
#ifdef _WIN64
const char kSetWindowLongW[] = "SetWindowLongPtrW";
#else
const char kSetWindowLongW[] = "SetWindowLongW";
#endif

FARPROC User32(const char* name)
{
    return GetProcAddress(GetModuleHandleA("USER32.DLL"), name);
}

} // namespace

WindowSubclass SubclassWindow(HWND window, WNDPROC procedure)
{
    WindowSubclass subclass;
    if (ShowsTextAsUtf16()) {
        auto setLong = reinterpret_cast<SetWindowLongWFunction>(
            reinterpret_cast<void*>(User32(kSetWindowLongW)));
        // CallWindowProcW is looked up before anything changes, because CallPreviousProc later
        // calls it without a check.
        if (setLong && User32("CallWindowProcW")) {
            subclass.unicode = true;
            // The value returned may be a special handle instead of a code address, so it is only
            // good for CallWindowProc or for setting it back.
            subclass.previous = reinterpret_cast<WNDPROC>(
                setLong(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
            return subclass;
        }
    }
    subclass.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    return subclass;
}

void RestoreWindowProc(HWND window, const WindowSubclass& subclass)
{
    if (subclass.unicode) {
        auto setLong = reinterpret_cast<SetWindowLongWFunction>(
            reinterpret_cast<void*>(User32(kSetWindowLongW)));
        setLong(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.previous));
    } else {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.previous));
    }
}

LRESULT CallPreviousProc(const WindowSubclass& subclass, HWND window, UINT message,
                         WPARAM wParam, LPARAM lParam)
{
    if (subclass.unicode) {
        // Looked up once, since this runs for every message passed on.
        static const auto callProc = reinterpret_cast<CallWindowProcWFunction>(
            reinterpret_cast<void*>(User32("CallWindowProcW")));
        return callProc(subclass.previous, window, message, wParam, lParam);
    }
    return CallWindowProcA(subclass.previous, window, message, wParam, lParam);
}

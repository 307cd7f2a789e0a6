/*
 * Puts a procedure in place of a window's own and keeps what is needed to chain to it and to put
 * it back. SubclassWindow records in the returned struct whether the Unicode or the ANSI call was
 * used. RestoreWindowProc and CallPreviousProc must follow that record, because Windows may return
 * a handle instead of an address, which has to be called through CallWindowProc.
 */
#include "WindowSubclass.h"

#include "DisplayText.h"
#include "base/SystemFunctions.h"

WindowSubclass SubclassWindow(HWND window, WNDPROC procedure)
{
    WindowSubclass subclass;
    if (ShowsTextAsUtf16()) {
        const UserFunctions& user = User32Functions();
        // Both are needed, since messages are later passed on with callWindowProcW; if either is
        // absent, the ANSI pair serves.
        if (user.setWindowLongPtrW && user.callWindowProcW) {
            subclass.unicode = true;
            subclass.previous = reinterpret_cast<WNDPROC>(user.setWindowLongPtrW(
                window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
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
        // The pointer needs no test here: SubclassWindow sets unicode only after finding it.
        User32Functions().setWindowLongPtrW(window, GWLP_WNDPROC,
                                            reinterpret_cast<LONG_PTR>(subclass.previous));
    } else {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.previous));
    }
}

LRESULT CallPreviousProc(const WindowSubclass& subclass, HWND window, UINT message, WPARAM wParam,
                         LPARAM lParam)
{
    if (subclass.unicode) {
        return User32Functions().callWindowProcW(subclass.previous, window, message, wParam,
                                                 lParam);
    }
    return CallWindowProcA(subclass.previous, window, message, wParam, lParam);
}

#pragma once

#include <windows.h>

// A window procedure put in place of a control's own. Where the program's texts go through the
// wide-character functions (see DisplayText.h) it is installed as a Unicode procedure, so that
// a screen reader asking for the control's text in UTF-16 gets it without a pass through the
// ANSI code page. The Unicode functions are fetched at run time: the 9x family lacks them.
struct WindowSubclass {
    WNDPROC previous = nullptr;
    bool unicode = false;
};
WindowSubclass SubclassWindow(HWND window, WNDPROC procedure);
void RestoreWindowProc(HWND window, const WindowSubclass& subclass);
LRESULT CallPreviousProc(const WindowSubclass& subclass, HWND window, UINT message, WPARAM wParam,
                         LPARAM lParam);

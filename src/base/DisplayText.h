#pragma once

#include <windows.h>

// The program's own texts are code page 932. On an NT-family system whose ANSI code page is
// another (a Western or Chinese Windows) they are converted from 932 and shown through the
// wide-character functions, so that they read right wherever Japanese fonts exist; the 9x
// family and Japanese systems keep the ANSI functions.

// MessageBoxA, or MessageBoxW with both texts converted.
int ShowText(HWND owner, const char* text, const char* caption, UINT flags);
// SetWindowTextA, or SetWindowTextW with the text converted.
void SetWindowTextFrom932(HWND window, const char* text);
// True where the texts go through the wide-character functions.
bool ShowsTextAsUtf16();

// A window procedure put in place of a control's own. Where texts go through the wide-character
// functions it is installed as a Unicode procedure, so that a screen reader asking for the
// control's text in UTF-16 gets it without a pass through the ANSI code page.
struct WindowSubclass {
    WNDPROC previous = nullptr;
    bool unicode = false;
};
WindowSubclass SubclassWindow(HWND window, WNDPROC procedure);
void RestoreWindowProc(HWND window, const WindowSubclass& subclass);
LRESULT CallPreviousProc(const WindowSubclass& subclass, HWND window, UINT message,
                         WPARAM wParam, LPARAM lParam);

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

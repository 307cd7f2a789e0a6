#pragma once

#include <windows.h>

// Runs a dialog template of the program's resources modally. The dialog procedure finds the
// object in WM_INITDIALOG's lParam and stores the window there; the object does not own it.
class OCDialog {
public:
    OCDialog(int templateId, HWND parentWindow, DLGPROC dialogProc)
        : templateId(templateId), parentWindow(parentWindow), dialogProc(dialogProc)
    {
    }
    virtual ~OCDialog() = default;

    // The value given to EndDialog, or -1 when the dialog could not be made.
    INT_PTR Run();
    // Centres the window over its parent (or the desktop), x on a multiple of 8.
    BOOL CenterOverParent();

    HWND window = nullptr;
    int templateId;
    HWND parentWindow;
    DLGPROC dialogProc;
};

// The centred position of a window rectangle over a reference rectangle: x rounded to the
// nearest multiple of 8 (halves upwards), both clamped at 0.
POINT CenteredPosition(const RECT& window, const RECT& reference);

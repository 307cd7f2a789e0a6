#pragma once

#include <windows.h>

#include <exception>

// Runs a dialog template of the program's resources modally. The dialog procedure hands
// WM_INITDIALOG's lParam to Attach, which finds the object again for every later message;
// the object does not own the window.
//
// An exception must not cross the system's dialog loop: a window procedure of the dialog or of
// one of its controls catches it and calls Defer, which ends the dialog; Run raises it again
// once the loop has returned.
class OCDialog {
public:
    OCDialog(int templateId, HWND parentWindow, DLGPROC dialogProc)
        : templateId(templateId), parentWindow(parentWindow), dialogProc(dialogProc)
    {
    }
    OCDialog(const OCDialog&) = delete;
    OCDialog& operator=(const OCDialog&) = delete;
    virtual ~OCDialog() = default;

    // The value given to End, or -1 when the dialog could not be made.
    INT_PTR Run();
    // The dialog without its own loop (the caller runs the messages, as a host or a test
    // does); null when it cannot be made. Exceptions stay held (Deferred) instead of raised.
    HWND Create();
    // Ends the dialog with the value Run returns.
    void End(INT_PTR result);
    bool HasEnded() const { return ended; }
    const std::exception_ptr& Deferred() const { return deferred; }
    // Centres the window over its parent (or the desktop), x on a multiple of 8.
    BOOL CenterOverParent();
    // The same for a window of this outer size: sized and centred in one move.
    BOOL CenterOverParent(int width, int height);

    // For WM_INITDIALOG: the object in lParam takes the window. Returns it.
    static OCDialog* Attach(HWND window, LPARAM lParam);
    // The object of a dialog window, or of the dialog that holds a control; null for others.
    static OCDialog* FromWindow(HWND window);
    // Called inside a catch block: keeps the exception (the first one) and ends the dialog.
    void Defer();
    // Defer for the dialog of a window; a window of no dialog is left alone.
    static void DeferFrom(HWND window);

    HWND window = nullptr;
    int templateId;
    HWND parentWindow;
    DLGPROC dialogProc;

private:
    std::exception_ptr deferred;
    bool ended = false;
};

// The centred position of a window rectangle over a reference rectangle: x rounded to the
// nearest multiple of 8 (halves upwards), both clamped at 0.
POINT CenteredPosition(const RECT& window, const RECT& reference);

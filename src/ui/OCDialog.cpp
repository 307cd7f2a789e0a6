#include "OCDialog.h"

#include "OCRect.h"

INT_PTR OCDialog::Run()
{
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), parentWindow,
                           dialogProc, reinterpret_cast<LPARAM>(this));
}

POINT CenteredPosition(const RECT& w, const RECT& r)
{
    int x = r.left + ((r.right - r.left) - (w.right - w.left)) / 2 + 4;
    x &= ~7;
    int y = r.top + ((r.bottom - r.top) - (w.bottom - w.top)) / 2;
    POINT p = {x < 0 ? 0 : x, y < 0 ? 0 : y};
    return p;
}

BOOL OCDialog::CenterOverParent()
{
    OCRect own;
    GetWindowRect(window, &own);
    HWND reference = GetParent(window);
    if (!reference)
        reference = GetDesktopWindow();
    OCRect area;
    GetWindowRect(reference, &area);
    const POINT p = CenteredPosition(own, area);
    return MoveWindow(window, p.x, p.y, own.right - own.left, own.bottom - own.top, FALSE);
}

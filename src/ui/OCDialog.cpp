#include "OCDialog.h"

#include "OCRect.h"

INT_PTR OCDialog::Run()
{
    deferred = nullptr;
    ended = false;
    const INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), parentWindow,
                        dialogProc, reinterpret_cast<LPARAM>(this));
    // The window is destroyed by now; a later End then only sets the flag.
    window = nullptr;
    if (deferred) {
        std::exception_ptr error = deferred;
        deferred = nullptr;
        std::rethrow_exception(error);
    }
    return result;
}

HWND OCDialog::Create()
{
    deferred = nullptr;
    ended = false;
    return CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), parentWindow,
                              dialogProc, reinterpret_cast<LPARAM>(this));
}

void OCDialog::End(INT_PTR result)
{
    ended = true;
    if (window)
        EndDialog(window, result);
}

OCDialog* OCDialog::Attach(HWND dialogWindow, LPARAM lParam)
{
    auto* dialog = reinterpret_cast<OCDialog*>(lParam);
    dialog->window = dialogWindow;
    SetWindowLongPtrA(dialogWindow, DWLP_USER, lParam);
    return dialog;
}

OCDialog* OCDialog::FromWindow(HWND any)
{
    for (HWND w = any; w; w = GetParent(w)) {
        auto* dialog = reinterpret_cast<OCDialog*>(GetWindowLongPtrA(w, DWLP_USER));
        if (dialog && dialog->window == w)
            return dialog;
        // A window without WS_CHILD ends the search, because GetParent would go on to its owner,
        // which may be another dialog.
        if (!(GetWindowLongA(w, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

void OCDialog::Defer()
{
    if (!deferred)
        deferred = std::current_exception();
    End(0);
}

void OCDialog::DeferFrom(HWND any)
{
    if (OCDialog* dialog = FromWindow(any))
        dialog->Defer();
}

POINT CenteredPosition(const RECT& w, const RECT& r)
{
    // Adding 4 before clearing the low three bits rounds to the nearest multiple: 646 wide over
    // 1024 gives 189, then 193, then 192.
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
    return CenterOverParent(own.right - own.left, own.bottom - own.top);
}

BOOL OCDialog::CenterOverParent(int width, int height)
{
    HWND reference = GetParent(window);
    if (!reference)
        reference = GetDesktopWindow();
    OCRect area;
    GetWindowRect(reference, &area);
    const RECT own = {0, 0, width, height};
    const POINT p = CenteredPosition(own, area);
    return MoveWindow(window, p.x, p.y, width, height, FALSE);
}

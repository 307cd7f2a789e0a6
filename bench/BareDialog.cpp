// The benchmark's floor: the menu's own dialog template and window, sized like the menu,
// with the same owner-drawn buttons that take the focus under the mouse, drawn as solid
// colours instead of pictures. Started with one argument, like the menu's copy.
#include <windows.h>

namespace {

// Pairs with kPositions by index, and the setup loop counts to a fixed 5, so both arrays must keep
// five entries in the same order.
const int kIds[] = {1000, 1001, 1002, 1003, 1004};
const POINT kPositions[] = {{238, 147}, {245, 173}, {257, 199}, {268, 225}, {279, 251}};
// One slot serves all five buttons. Each pass of the setup loop overwrites it, so the buttons must
// share the same original procedure.
WNDPROC g_buttonProc = nullptr;

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taking the focus makes the old and the new button redraw. A move over the button that
    // already has it changes nothing, so only a change of button costs a redraw.
    if (message == WM_MOUSEMOVE) {
        if (GetFocus() != window)
            SetFocus(window);
        return 0;
    }
    return CallWindowProcA(g_buttonProc, window, message, wParam, lParam);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowTextA(dialog, "Bare dialog");
        // MoveWindow takes the outer size, so the caption and the frame on both sides are added to
        // leave a client area of 420 by 300.
        MoveWindow(dialog, 0, 0, 420 + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                   300 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME),
                   FALSE);
        for (int n = 0; n < 5; ++n) {
            HWND button = GetDlgItem(dialog, kIds[n]);
            SetWindowPos(button, nullptr, kPositions[n].x, kPositions[n].y, 120, 22,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            g_buttonProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc)));
            // Indexes 0 and 3, ids 1000 and 1003, are placed and subclassed but keep the
            // visibility the template gave them.
            if (n != 0 && n != 3)
                ShowWindow(button, SW_SHOW);
        }
        SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        return TRUE;
    }
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(dialog, &r);
        HBRUSH brush = CreateSolidBrush(RGB(30, 40, 90));
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        DeleteObject(brush);
        // A dialog procedure's TRUE only means "handled". The message's own result goes through
        // DWLP_MSGRESULT, and nonzero there says the background is already erased.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        HBRUSH brush =
            CreateSolidBrush((item->itemState & ODS_FOCUS) ? RGB(250, 200, 0) : RGB(200, 200, 200));
        FillRect(item->hDC, &item->rcItem, brush);
        DeleteObject(brush);
        return TRUE;
    }
    case WM_COMMAND:
        // IDCANCEL is what the benchmark's CloseDialog posts, so it must end the dialog or each
        // run would wait out its timeout.
        if (LOWORD(wParam) == 1004 || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return static_cast<int>(
        DialogBoxParamA(instance, MAKEINTRESOURCEA(112), nullptr, DialogProc, 0));
}

#include "OCSkinButton.h"

OCSkinButton::~OCSkinButton()
{
    if (previousWndProc) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWndProc));
    }
}

void OCSkinButton::Attach(HWND dialog, int id, const char* picture1, const char* picture2,
                          const char* picture3, int x, int y)
{
    controlId = id;
    clickedPicture.Assign(picture3);
    highlightPicture.Assign(picture2);
    normalPicture.Assign(picture1);
    image.Load(normalPicture.GetText());
    window = GetDlgItem(dialog, id);
    SetWindowPos(window, HWND_NOTOPMOST, x, y, image.GetWidth(), image.GetHeight(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    previousWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    // The object first, so that the new procedure always finds it.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SkinButtonProc));
}

void OCSkinButton::Draw(HDC dc, int state)
{
    image.Load(state ? highlightPicture.GetText() : normalPicture.GetText());
    image.Draw(dc);
    highlighted = state;
}

int OCSkinButton::DrawClicked()
{
    HDC dc = GetWindowDC(window);
    image.Load(clickedPicture.GetText());
    image.Draw(dc);
    return ReleaseDC(window, dc);
}

LRESULT CALLBACK SkinButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* button = reinterpret_cast<OCSkinButton*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!button)
        return 0;
    try {
        switch (message) {
        case WM_PAINT:
            if (GetUpdateRect(window, nullptr, FALSE)) {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(window, &paint);
                // EndPaint also when drawing fails, or the window keeps asking to be painted.
                try {
                    button->Draw(dc, button->highlighted);
                } catch (...) {
                    EndPaint(window, &paint);
                    throw;
                }
                EndPaint(window, &paint);
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEMOVE:
            for (OCSkinButton& other : g_menuButtons) {
                if (other.window != button->window && other.highlighted) {
                    SetFocus(other.window);
                    other.highlighted = 0;
                }
            }
            if (button->highlighted != 1) {
                SetFocus(button->window);
                button->highlighted = 1;
            }
            return 0;
        default:
            return CallWindowProcA(button->previousWndProc, window, message, wParam, lParam);
        }
    } catch (...) {
        DeferException(GetParent(window));
        return 0;
    }
}

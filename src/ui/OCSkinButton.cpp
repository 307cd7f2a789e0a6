#include "OCSkinButton.h"
#include "core/ContrastButton.h"

#include "DisplayText.h"
#include "OCDialog.h"
#include "base/Handles.h"

#include <cstdlib>

OCSkinButton::~OCSkinButton()
{
    if (previousWndProc.previous) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        RestoreWindowProc(window, previousWndProc);
    }
}

void OCSkinButton::Attach(HWND dialog, int id, const char* picture1, const char* picture2,
                          const char* picture3, int x, int y, OCSkinButtonGroup buttons,
                          OCOpenPrompt* openPrompt)
{
    controlId = id;
    group = buttons;
    prompt = openPrompt;
    clickedPicture.Assign(picture3);
    highlightPicture.Assign(picture2);
    normalPicture.Assign(picture1);
    image.Load(normalPicture.GetText(), prompt);
    window = GetDlgItem(dialog, id);
    Place(x, y, 100, 100);
    // The object first, so that the new procedure always finds it.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previousWndProc = SubclassWindow(window, SkinButtonProc);
}

void OCSkinButton::Place(int x, int y, int percent, int pictureScale)
{
    drawWidth = MulDiv(image.GetWidth(), percent, pictureScale);
    drawHeight = MulDiv(std::abs(image.GetHeight()), percent, pictureScale);
    SetWindowPos(window, HWND_NOTOPMOST, MulDiv(x, percent, 100), MulDiv(y, percent, 100),
                 drawWidth, drawHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

int SystemColor(contrast::Role role)
{
    static const int kColors[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_HIGHLIGHT,
                                  COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
    return kColors[static_cast<int>(role)];
}

void DrawContrast(const OCSkinButton& button, HDC dc, contrast::Face face)
{
    const contrast::Layout l =
        contrast::LayOut(button.drawWidth, button.drawHeight, face, GetFocus() == button.window,
                         IsWindowEnabled(button.window) != FALSE);
    const int back = SystemColor(l.back), fore = SystemColor(l.fore);
    RECT all = {0, 0, button.drawWidth, button.drawHeight};
    FillRect(dc, &all, GetSysColorBrush(back));
    FrameRect(dc, &all, GetSysColorBrush(fore));
    if (l.focusRectangle) {
        for (const contrast::Rect& r : l.focus) {
            const RECT focus = {r.left, r.top, r.right, r.bottom};
            FrameRect(dc, &focus, GetSysColorBrush(fore));
        }
    }
    const RECT text = {l.text.left, l.text.top, l.text.right, l.text.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(fore));
    const HFONT font =
        reinterpret_cast<HFONT>(SendMessageA(GetParent(button.window), WM_GETFONT, 0, 0));
    DrawFittedText(dc, button.name, text, font);
}

} // namespace

void OCSkinButton::Draw(HDC dc, Face face)
{
    if (contrast) {
        // The button that holds the focus is lit, as its focus rectangle says, also before the
        // keyboard was used (when Windows hides the focus from the owner's drawing).
        const bool lit = face == Face::Highlighted || GetFocus() == window;
        DrawContrast(*this, dc, lit ? contrast::Face::Highlighted : contrast::Face::Normal);
        highlighted = face == Face::Highlighted;
        return;
    }
    image.Load(face == Face::Highlighted ? highlightPicture.GetText() : normalPicture.GetText(),
               prompt);
    image.Draw(dc, drawWidth, drawHeight);
    highlighted = face == Face::Highlighted;
}

void OCSkinButton::DrawClicked()
{
    OCWindowDC dc(window);
    if (contrast) {
        DrawContrast(*this, dc.Get(), contrast::Face::Pressed);
        return;
    }
    image.Load(clickedPicture.GetText(), prompt);
    image.Draw(dc.Get(), drawWidth, drawHeight);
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
                    button->Draw(dc, button->highlighted ? OCSkinButton::Face::Highlighted
                                                         : OCSkinButton::Face::Normal);
                } catch (...) {
                    EndPaint(window, &paint);
                    throw;
                }
                EndPaint(window, &paint);
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            // Enter presses the focused button instead of going to the dialog's default
            // command, which the menu does not have.
            if (lParam) {
                const MSG* key = reinterpret_cast<const MSG*>(lParam);
                if ((key->message == WM_KEYDOWN && key->wParam == VK_RETURN) ||
                    (key->message == WM_CHAR && key->wParam == '\r'))
                    return DLGC_WANTMESSAGE | CallPreviousProc(button->previousWndProc, window,
                                                               message, wParam, lParam);
            }
            return CallPreviousProc(button->previousWndProc, window, message, wParam, lParam);
        case WM_SETFOCUS: {
            // An entry by the keyboard comes from another control of the window; the focus the
            // dialog gives as it opens, or gives back when it is activated, is no player's move.
            const HWND previous = reinterpret_cast<HWND>(wParam);
            if (button->group.listener && previous && GetParent(previous) == GetParent(window))
                button->group.listener->Entered(*button);
        }
            return CallPreviousProc(button->previousWndProc, window, message, wParam, lParam);
        case WM_KEYDOWN:
            if (wParam != VK_RETURN && button->group.listener &&
                button->group.listener->KeyPressed(*button, wParam))
                return 0;
            // Once per press: a held key must not run the installer again after it ends.
            if (wParam == VK_RETURN) {
                if (!(lParam & (1L << 30)) && IsWindowVisible(window) && IsWindowEnabled(window))
                    SendMessageA(GetParent(window), WM_COMMAND,
                                 MAKEWPARAM(button->controlId, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(window));
                return 0;
            }
            return CallPreviousProc(button->previousWndProc, window, message, wParam, lParam);
        case WM_CHAR:
            if (wParam == '\r')
                return 0;
            return CallPreviousProc(button->previousWndProc, window, message, wParam, lParam);
        case WM_MOUSEMOVE:
            for (int n = 0; n < button->group.count; ++n) {
                OCSkinButton& other = button->group.buttons[n];
                if (other.window != button->window && other.highlighted) {
                    SetFocus(other.window);
                    other.highlighted = false;
                }
            }
            if (!button->highlighted) {
                if (button->group.listener)
                    button->group.listener->Entered(*button);
                // A button that holds the focus already gets no new focus message, and so no
                // redraw: it is asked for one.
                const bool focused = GetFocus() == button->window;
                SetFocus(button->window);
                button->highlighted = true;
                if (focused)
                    InvalidateRect(button->window, nullptr, FALSE);
            }
            return 0;
        default:
            return CallPreviousProc(button->previousWndProc, window, message, wParam, lParam);
        }
    } catch (...) {
        OCDialog::DeferFrom(window);
        return 0;
    }
}

#include "OCSkinButton.h"
#include "core/ContrastButton.h"

#include "DisplayText.h"
#include "OCDialog.h"
#include "archive/OCFile.h"
#include "base/Handles.h"

#include "core/SeeThrough.h"
#include "core/Words.h"

#include <cstdlib>
#include <cstring>

OCSkinButton::~OCSkinButton()
{
    // Only a button that was attached has something to undo. The object's address is removed
    // first, so a message arriving before the old procedure is back finds no object and is
    // answered with 0.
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
    normalHeld = image.Load(normalPicture.GetText(), prompt);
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
    left = MulDiv(x, percent, 100);
    top = MulDiv(y, percent, 100);
    SetWindowPos(window, HWND_NOTOPMOST, left, top, drawWidth, drawHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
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

// The picture's colours (blue, green, red, as the background's) and alpha, at its own size.
picture::Layer LayerOf(const OCImage& image)
{
    picture::Layer layer;
    layer.width = image.GetWidth();
    layer.height = std::abs(image.GetHeight());
    layer.alpha = image.alpha;
    layer.color.resize(static_cast<size_t>(layer.width) * layer.height * 3);
    const DWORD entries = ColorCount(image.header);
    for (int y = 0; y < layer.height; ++y) {
        const BYTE* row = image.PixelAddress(0, y);
        BYTE* to = &layer.color[static_cast<size_t>(y) * layer.width * 3];
        for (int x = 0; x < layer.width; ++x, to += 3) {
            if (image.GetBitCount() == 8) {
                const RGBQUAD c = row[x] < entries ? image.colors[row[x]] : RGBQUAD{0, 0, 0, 0};
                to[0] = c.rgbBlue;
                to[1] = c.rgbGreen;
                to[2] = c.rgbRed;
            } else {
                std::memcpy(to, row + 3 * x, 3);
            }
        }
    }
    return layer;
}

// A see-through picture: the background under the button's place, drawn as the window draws
// it, with the picture blended over it at the button's size; then the whole onto the button.
void DrawSeeThrough(const OCSkinButton& button, HDC dc)
{
    const int w = button.drawWidth, h = button.drawHeight;
    if (w <= 0 || h <= 0)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // top row first, as the layer's
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    OCGdiObject section(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    OCMemoryDC memory(CreateCompatibleDC(dc));
    if (!section || !memory || !pixels)
        return button.image.Draw(dc, w, h); // no memory for the blend: the picture as it is
    OCSelection selected(memory.Get(), section.Get());
    if (button.backdrop && button.backdrop->picture) {
        SetViewportOrgEx(memory.Get(), -button.left, -button.top, nullptr);
        button.backdrop->picture->Draw(memory.Get(), button.backdrop->width,
                                       button.backdrop->height);
        SetViewportOrgEx(memory.Get(), 0, 0, nullptr);
    }
    GdiFlush();
    const picture::Layer own = LayerOf(button.image);
    const picture::Layer scaled = own.width == w && own.height == h
                                      ? picture::Layer()
                                      : picture::ScaledLayer(own.View(), w, h);
    picture::BlendOnto(scaled.width ? scaled.View() : own.View(), static_cast<uint8_t*>(pixels),
                       (static_cast<ptrdiff_t>(w) * 3 + 3) & ~3, w, h);
    BitBlt(dc, 0, 0, w, h, memory.Get(), 0, 0, SRCCOPY);
}

// The face's picture, then the button's name over it where the window writes words.
void DrawFace(const OCSkinButton& button, HDC dc, contrast::Face face)
{
    if (button.image.alpha.empty())
        button.image.Draw(dc, button.drawWidth, button.drawHeight);
    else
        DrawSeeThrough(button, dc);
    const OCButtonWords* words = button.words;
    if (!words || button.name.empty())
        return;
    const words::Box b = words::TextBox(button.drawWidth, button.drawHeight);
    const RECT box = {b.left, b.top, b.right, b.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, face == contrast::Face::Pressed       ? words->pressed
                     : face == contrast::Face::Highlighted ? words->highlighted
                                                           : words->normal);
    DrawFittedText(dc, button.name, box, words->font, words->align);
}

// The picture's name, looked up now where it was left to its first drawing.
const char* Settled(OCString& picture, std::vector<std::string>& places)
{
    if (!places.empty()) {
        size_t chosen = places.size() - 1;
        for (size_t n = 0; n + 1 < places.size(); ++n) {
            OCFile file;
            if (file.OpenQuietly(places[n].c_str())) {
                chosen = n;
                break;
            }
        }
        picture.Assign(places[chosen].c_str());
        places.clear();
    }
    return picture.GetText();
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
    if (face == Face::Highlighted || !normalHeld)
        image.Load(face == Face::Highlighted ? Settled(highlightPicture, highlightPlaces)
                                             : normalPicture.GetText(),
                   prompt);
    normalHeld = false;
    DrawFace(*this, dc,
             face == Face::Highlighted ? contrast::Face::Highlighted : contrast::Face::Normal);
    highlighted = face == Face::Highlighted;
}

void OCSkinButton::DrawClicked()
{
    OCWindowDC dc(window);
    if (contrast) {
        DrawContrast(*this, dc.Get(), contrast::Face::Pressed);
        return;
    }
    image.Load(Settled(clickedPicture, clickedPlaces), prompt);
    normalHeld = false;
    DrawFace(*this, dc.Get(), contrast::Face::Pressed);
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

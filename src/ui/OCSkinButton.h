#pragma once

#include "core/MenuLayout.h"
#include "base/WindowSubclass.h"
#include "base/OCString.h"
#include "graphics/OCImage.h"

// An owner-drawn button whose face is one of three pictures: normal, highlighted (under the
// mouse, focused or pressed) and clicked (drawn once when its command runs). It subclasses
// the control so that moving the mouse onto it gives it the focus.
class OCSkinButton {
public:
    OCSkinButton() = default;
    OCSkinButton(const OCSkinButton&) = delete;
    OCSkinButton& operator=(const OCSkinButton&) = delete;
    ~OCSkinButton();

    void Attach(HWND dialog, int id, const char* picture1, const char* picture2,
                const char* picture3, int x, int y);
    void Draw(HDC dc, int state);
    int DrawClicked();

    HWND window = nullptr;
    int controlId = 0;
    OCDibImage image;
    WindowSubclass previousWndProc;
    OCString clickedPicture;
    OCString normalPicture;
    OCString highlightPicture;
    int highlighted = 0;
};

LRESULT CALLBACK SkinButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

const int kMenuButtonCount = menu::kButtonCount;
extern OCSkinButton g_menuButtons[kMenuButtonCount];

// Called when an exception is caught in a window procedure: it must not cross the system's
// message loop. The menu ends and raises it again once its dialog has returned.
void DeferException(HWND window);

#pragma once

#include <string>
#include <vector>

#include "WindowSubclass.h"
#include "archive/OCFile.h"
#include "base/OCString.h"
#include "core/TextFit.h"
#include "graphics/OCImage.h"

#include <string>

class OCSkinButton;

// Told when the pointer or the keyboard focus enters a button (more than once for one entry:
// the listener tells entries apart), and of a key pressed on a button.
class OCButtonListener {
public:
    virtual ~OCButtonListener() = default;
    virtual void Entered(OCSkinButton& button) = 0;
    // True when the key was taken.
    virtual bool KeyPressed(OCSkinButton& button, WPARAM key) = 0;
};

// The buttons that share a window: moving the mouse onto one takes the highlight from the
// others.
struct OCSkinButtonGroup {
    OCSkinButton* buttons = nullptr;
    int count = 0;
    OCButtonListener* listener = nullptr;
};

// What lies under a window's buttons: its background picture as the window draws it, at
// width x height. A see-through button picture is blended over it.
struct OCBackdrop {
    const OCImage* picture = nullptr;
    int width = 0, height = 0;
};

// The words a window writes over its buttons' faces, which then hold none: the font (its
// lfHeight the size at the screen's scale), the colour of each face, where they sit across.
struct OCButtonWords {
    LOGFONTA font = {};
    COLORREF normal = 0, highlighted = 0, pressed = 0;
    fit::Align align = fit::Align::Center;
};

// An owner-drawn button whose face is one of three pictures: normal, highlighted (under the
// mouse, focused or pressed) and clicked (drawn once when its command runs). It subclasses
// the control so that moving the mouse onto it gives it the focus.
class OCSkinButton {
public:
    enum class Face { Normal, Highlighted };

    OCSkinButton() = default;
    OCSkinButton(const OCSkinButton&) = delete;
    OCSkinButton& operator=(const OCSkinButton&) = delete;
    ~OCSkinButton();

    // Takes the dialog's control: its pictures, its place, its group, and the prompt for a
    // picture that cannot be opened (none: drawn without it).
    void Attach(HWND dialog, int id, const char* picture1, const char* picture2,
                const char* picture3, int x, int y, OCSkinButtonGroup group,
                OCOpenPrompt* prompt = nullptr);
    // Its place and size at a display scale: percent is the screen's scale (100 at 96 dots per
    // inch), pictureScale the pictures' own (100, or 200 for a 2x set); x and y are at 100.
    void Place(int x, int y, int percent, int pictureScale);
    void Draw(HDC dc, Face face);
    void DrawClicked();
    // High contrast: the button drawn as its name in the system's colours (button face and
    // text; highlight and highlight text under the pointer or with the focus, and a focus
    // rectangle; grey text when disabled), its place and size still the pictures'.
    bool contrast = false;
    std::wstring name; // what it says: the same name a screen reader says

    HWND window = nullptr;
    int controlId = 0;
    OCDibImage image;
    WindowSubclass previousWndProc;
    OCString clickedPicture;
    OCString normalPicture;
    OCString highlightPicture;
    // Where the highlighted and the clicked picture may be, in order, when they are looked up
    // only when first drawn (the window's start needs the normal ones alone): the first that
    // opens, else the last, becomes the picture's name. Empty: the name as set.
    std::vector<std::string> highlightPlaces, clickedPlaces;
    bool highlighted = false;
    // The image holds the normal picture as Attach (or a new scale) read it a moment ago: the
    // first draw of the normal face shows it without reading and decoding it again.
    bool normalHeld = false;
    int drawWidth = 0, drawHeight = 0; // the pictures' size on the screen
    int left = 0, top = 0;             // its place in the window's client area, on the screen
    const OCBackdrop* backdrop = nullptr;
    const OCButtonWords* words = nullptr; // null: its pictures carry their own words
    OCSkinButtonGroup group;
    OCOpenPrompt* prompt = nullptr;
};

LRESULT CALLBACK SkinButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#pragma once

// A button as Windows' high-contrast mode shows it: its name in the system's colours, framed,
// a focus rectangle that shows in any colours. The geometry and the colours' roles are decided
// here once; the menu draws them with GDI, preview and the studio into a picture. Portable.

namespace contrast {

enum class Face { Normal, Highlighted, Pressed };
// The system colours by their role (COLOR_BTNFACE ... in the menu).
enum class Role { ButtonFace, ButtonText, Highlight, HighlightText, GrayText };

struct Rect {
    int left, top, right, bottom; // inside the button, right and bottom excluded
};

struct Layout {
    Role back, fore; // the fill, and the frame, focus rectangle and text
    bool focusRectangle;
    Rect focus[2]; // the focus rectangle: two frames, one inside the other
    Rect text;     // where the name is fitted (empty when the button is too small)
};

// The button of width x height in its face; focused: it holds the keyboard focus; enabled: a
// disabled button's text is grey.
Layout LayOut(int width, int height, Face face, bool focused, bool enabled = true);

} // namespace contrast

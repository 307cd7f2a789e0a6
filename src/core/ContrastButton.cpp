#include "ContrastButton.h"

namespace contrast {

Layout LayOut(int width, int height, Face face, bool focused, bool enabled)
{
    Layout l = {};
    l.back = Role::ButtonFace;
    l.fore = enabled ? Role::ButtonText : Role::GrayText;
    if (face == Face::Highlighted) {
        l.back = Role::Highlight;
        l.fore = Role::HighlightText;
    } else if (face == Face::Pressed) {
        // Pressed: the button's colours turned round.
        l.back = Role::ButtonText;
        l.fore = Role::ButtonFace;
    }
    // Solid, two pixels, in the text's colour: it shows whatever the colours.
    const int inset = height >= 24 ? 3 : 2;
    l.focusRectangle = focused && width > 2 * inset + 4 && height > 2 * inset + 4;
    for (int k = 0; k < 2; ++k)
        l.focus[k] = {inset + k, inset + k, width - inset - k, height - inset - k};
    const int margin = inset + 3;
    l.text = {margin, 1, width - margin, height - 1};
    return l;
}

} // namespace contrast

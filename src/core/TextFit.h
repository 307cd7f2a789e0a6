#pragma once

// A name fitted into a button: at its full size if it fits, else smaller down to half that
// (no smaller than 6 pixels), wrapped at blanks; else one line at the smallest size, cut at a
// whole character and ended in an ellipsis. The one rule for the words on buttons and the
// high-contrast names, measured through each side's own text measure (GDI in the menu,
// FreeType natively). Texts are UTF-8. Portable.

#include <string>
#include <vector>

namespace fit {

class Measure {
public:
    virtual ~Measure() = default;
    // Sizes are the em height in pixels.
    virtual int Width(const std::string& text, int size) = 0;
    virtual int LineHeight(int size) = 0;
};

enum class Align { Center, Left, Right };

struct Line {
    std::string text;
    int x = 0, y = 0; // its top left inside the box
};

struct Fitted {
    int size = 0;
    std::vector<Line> lines;
    bool fits = true; // false: cut and ended in an ellipsis
};

// The text fitted into a box of width x height, starting at full pixels; lines centred in
// the box's height, placed across as align says.
Fitted FitText(const std::string& text, int width, int height, int full, Measure& measure,
               Align align = Align::Center);

} // namespace fit

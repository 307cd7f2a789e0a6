#pragma once

// The words on the buttons: a [Words] section in install.ini has the menu draw each button's
// name (the one a screen reader says) over its face pictures, which then hold no words, so one
// set of pictures serves every language and the words are sharp at every scale.
//   Font=fonts\Menu.ttf  a packed TrueType or OpenType file, or a system font's name
//   Size=12              points at 100 %        Bold=1
//   Color=#FFFFFF        HoverColor=#FFD700     PressedColor=#C0C0C0
//   Align=center         (left, right)
//   Skip=Install,Button2 buttons whose pictures carry their own words
// Read raw, each value through the settings' description. Portable.

#include "IniText.h"
#include "TextFit.h"

#include <string>
#include <vector>

namespace words {

constexpr int kButtonSlots = 5 + 8; // the five, then Button1 .. Button8

struct Style {
    bool on = false;  // the section is there
    std::string font; // "" for the menu's own dialog font
    bool fontFile = false;
    int points = 10;
    bool bold = false;
    unsigned color = 0xFFFFFF, hoverColor = 0xFFFFFF, pressedColor = 0xFFFFFF; // 0xRRGGBB
    fit::Align align = fit::Align::Center;
    bool skip[kButtonSlots] = {};
    // A button of the five (0 .. 4) or the publisher's (5 + number - 1): whether the menu
    // writes its words.
    bool Writes(int slot) const { return on && slot >= 0 && slot < kButtonSlots && !skip[slot]; }
    // The size in pixels at the screen's scale (percent; 100 at 96 dots per inch).
    int Pixels(int percent) const;
};

// The section's style; a value the description refuses is left at its default and said in
// problems ("[Words] Color=red: a colour is #RRGGBB ...").
Style ReadStyle(const std::string& settings, const ini::TextRules& rules,
                std::vector<std::string>* problems = nullptr);

// Where the words go on a button of width x height: inside a little room at both ends, as a
// picture's own words have.
struct Box {
    int left, top, right, bottom;
};
Box TextBox(int width, int height);

// The packed font's entry for a Font= value: "fonts\Menu.ttf" with backslashes, as install.pak
// names it.
std::string FontEntry(const std::string& font);

} // namespace words

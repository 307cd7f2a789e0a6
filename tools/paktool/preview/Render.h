#pragma once

// The menu's client area drawn as the menu draws it, into a picture: preview's PNG, the
// studio's page.

#include "pak/Disc.h"

#include <memory>
#include <string>
#include <vector>

// A button the player sees: its key (install, button3) and its place at the scale.
struct PlacedButton {
    std::string key;
    int left, top, width, height;
};

// The menu's client area as the menu draws it (preview, studio).
struct RenderOptions {
    bool installed = false; // the main game's state
    bool others[9] = {};    // products 2 .. 8 of a collection: installed or not
    std::string hover;      // a button's key (install, button3), "" for none
    bool pressed = false;   // the hovered button in its pressed face
    std::string language;   // a pack's tag on the disc, "" for none
    int percent = 100;      // the screen's scale
    bool contrast = false;  // Windows' high-contrast mode
    // What cannot be drawn (a missing or broken picture) drawn as a marked placeholder in its
    // place, instead of left out (a missing background: throws), so that the studio always
    // shows the menu.
    bool placeholders = false;
    std::vector<PlacedButton>* placed = nullptr; // where given: the buttons drawn, in order
    std::string* wordsFont = nullptr; // where given: the font [Words] are drawn in ("" none)
};
// A placeholder's size at 100 % where the button has no picture of any face to size it by.
constexpr int kPlaceholderWidth = 110, kPlaceholderHeight = 22;
// The menu's background size at 100 % where back.png cannot be drawn (placeholders).
constexpr int kPlaceholderBackWidth = 400, kPlaceholderBackHeight = 300;
picture::RgbPicture RenderMenu(const Disc& disc, const RenderOptions& options);

class TextRaster;
namespace words {
struct Style;
}
// The raster that draws a disc's [Words] as the menu does (check measures with it too).
std::unique_ptr<TextRaster> OpenWordsFor(const Disc& disc, const words::Style& style);

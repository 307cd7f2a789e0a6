#pragma once

// The menu's layout, shared by the program and the tool's preview and check: its buttons,
// where they sit, which show in which install state, and the window title.

#include "IniText.h"

#include <string>
#include <vector>

namespace menu {

struct Button {
    int id;                  // control id in dialog template 112
    const char* key;         // the name a publisher types (paktool --hover)
    const char* prefix;      // of the button's pictures
    const char* pictures[3]; // normal, under the mouse, clicked
    int x, y;                // in the client area
    const char* nameSetting; // install.ini key of its accessible name in the players' words
};

enum { kGameStart = 1000, kInstall, kDirectX, kUninstall, kExit };
constexpr int kButtonCount = 5;
extern const Button kButtons[kButtonCount];

// Installed: GAMESTART, DIRECTX, UNINSTALL and EXIT; otherwise INSTALL, DIRECTX and EXIT.
bool IsVisible(const Button& button, bool installed);

// Where the publisher puts the five buttons, from install.ini's section [Layout] (read raw, as
// the publisher's other sections): a key per button, its name as paktool --hover takes it,
// GameStart=238,147 (its place in the client area at 100 %), and DirectX=hidden for a disc that
// ships no DirectX. Without the section, the places of kButtons and every button shown.
struct Layout {
    int x[kButtonCount];
    int y[kButtonCount];
    bool hidden[kButtonCount];
};
// A wrong line is left out (that button keeps its place) and said in problems; buttons, when
// given, gets beside each problem the button it is about (its index, -1 for none).
Layout ReadLayout(const std::string& settings, const ini::TextRules& rules,
                  std::vector<std::string>* problems = nullptr,
                  std::vector<int>* buttons = nullptr);
// IsVisible, and not hidden by the layout.
bool IsShown(const Layout& layout, int n, bool installed);

// A picture's 2x form, for scaled screens: back.png -> back@2x.png.
std::string LargerPicture(const std::string& name);

// The settings' Title and, when set, the Version in the program's own Japanese words (code
// page 932 bytes), as OCProductInfo keeps it. What a player sees: texts::WindowTitle.
std::string WindowTitle(const std::string& title, const std::string& version);

} // namespace menu

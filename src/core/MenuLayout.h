#pragma once

// The menu's layout, shared by the program and the tool's preview and check: its buttons,
// where they sit, which show in which install state, and the window title.

#include <string>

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

// A picture's 2x form, for scaled screens: back.png -> back@2x.png.
std::string LargerPicture(const std::string& name);

// The settings' Title and, when set, the Version in the program's own Japanese words (code
// page 932 bytes), as OCProductInfo keeps it. What a player sees: texts::WindowTitle.
std::string WindowTitle(const std::string& title, const std::string& version);

} // namespace menu

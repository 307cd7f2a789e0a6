/*
 * Holds the menu's button table and answers from it where each button sits and whether it shows.
 * ReadLayout starts from the table's places and lays the publisher's [Layout] lines over them;
 * IsShown then combines that result with the install state. Both index a Layout by row of
 * kButtons, so the table's order ties them together. Two text helpers, for picture names and the
 * window title, stand apart from this.
 */
#include "MenuLayout.h"

#include "CodePage.h"
#include "PlayerTexts.h"
#include "Settings.h"
#include "TextFormat.h"

namespace menu {

// Their places and the keys of their names are the settings' (core/Settings.h).
using settings::Get;
using settings::Id;
const Button kButtons[kButtonCount] = {
    {kGameStart,
     "gamestart",
     "gamestart",
     {"gamestart_01.png", "gamestart_02.png", "gamestart_03.png"},
     Get(Id::LayoutGameStart).x,
     Get(Id::LayoutGameStart).y,
     settings::Key(Id::GameStartButton)},
    {kInstall,
     "install",
     "gameinst",
     {"gameinst_01.png", "gameinst_02.png", "gameinst_03.png"},
     Get(Id::LayoutInstall).x,
     Get(Id::LayoutInstall).y,
     settings::Key(Id::InstallButton)},
    {kDirectX,
     "directx",
     "directX",
     {"directX_01.png", "directX_02.png", "directX_03.png"},
     Get(Id::LayoutDirectX).x,
     Get(Id::LayoutDirectX).y,
     settings::Key(Id::DirectXButton)},
    {kUninstall,
     "uninstall",
     "uninst",
     {"uninst_01.png", "uninst_02.png", "uninst_03.png"},
     Get(Id::LayoutUninstall).x,
     Get(Id::LayoutUninstall).y,
     settings::Key(Id::UninstallButton)},
    {kExit,
     "exit",
     "exit",
     {"exit_01.png", "exit_02.png", "exit_03.png"},
     Get(Id::LayoutExit).x,
     Get(Id::LayoutExit).y,
     settings::Key(Id::ExitButton)},
};

bool IsVisible(const Button& button, bool installed)
{
    // The default covers GameStart and Uninstall, and would also take a new id: a button added to
    // the table shows only once installed unless it gets a case here.
    switch (button.id) {
    case kDirectX:
    case kExit:
        return true;
    case kInstall:
        return !installed;
    default:
        return installed;
    }
}

std::string LargerPicture(const std::string& name)
{
    std::string larger = name;
    const size_t dot = larger.rfind('.');
    larger.insert(dot == std::string::npos ? larger.size() : dot, "@2x");
    return larger;
}

Layout ReadLayout(const std::string& settings, const ini::TextRules& rules,
                  std::vector<std::string>* problems, std::vector<int>* buttons)
{
    Layout layout;
    for (int n = 0; n < kButtonCount; ++n) {
        layout.x[n] = kButtons[n].x;
        layout.y[n] = kButtons[n].y;
        layout.hidden[n] = false;
    }
    // The lambda below captures this by reference, so it must be set for a line before problem is
    // called. When both lists are given they grow together, entry for entry.
    int about = -1; // the button of the line at hand
    const auto problem = [&](const std::string& text) {
        if (problems)
            problems->push_back("[Layout] " + text);
        if (buttons)
            buttons->push_back(about);
    };
    ini::VisitKeyLines(
        settings.data(), settings.size(), "Layout", rules,
        [&](const ini::KeyLine& line) {
            int n = 0;
            // Only the typed key is lowered, so the keys in kButtons must stay lowercase or they
            // would never match.
            while (n < kButtonCount && core::LowerAscii(line.key) != kButtons[n].key)
                ++n;
            about = n < kButtonCount ? n : -1;
            if (n == kButtonCount) {
                problem(line.key + " is no button: the keys are GameStart, Install, DirectX, "
                                   "Uninstall and Exit");
                return false;
            }
            const std::string value = core::LowerAscii(line.value);
            if (value == "hidden") {
                if (kButtons[n].id == kDirectX)
                    layout.hidden[n] = true;
                else
                    problem(line.key + "=hidden: only the DirectX button may be hidden");
                return false;
            }
            // Read into locals first, so that a malformed place leaves both of the button's
            // coordinates as they were.
            int x = 0, y = 0;
            if (!settings::ReadPlace(value, x, y)) {
                problem(line.key + "=" + line.value +
                        ": a place is X,Y in pixels (such as 238,147), or hidden for DirectX");
                return false;
            }
            layout.x[n] = x;
            layout.y[n] = y;
            return false;
        },
        ini::Escapes::Raw);
    return layout;
}

bool IsShown(const Layout& layout, int n, bool installed)
{
    return IsVisible(kButtons[n], installed) && !layout.hidden[n];
}

std::string WindowTitle(const std::string& title, const std::string& version)
{
    // The program's own Japanese words, in code page 932.
    const auto words = [](texts::Text id) {
        // Words that code page 932 cannot hold become an empty string instead of an error.
        return core::Utf8ToCp932(texts::Entry(id).japanese).value_or("");
    };
    return texts::WindowTitle(title, version, words(texts::Text::TitleFormat),
                              words(texts::Text::VersionFormat));
}

} // namespace menu

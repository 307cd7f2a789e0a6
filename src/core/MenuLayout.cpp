/*
 * Decides where the menu's buttons sit, which of them show, and what the window title says. The
 * table kButtons supplies the default places; ReadLayout copies them into a Layout and lets the
 * settings' lines change it, and IsShown joins that result with the install state. A button's
 * index in the table is also its index in the Layout arrays, so the two belong together.
 */
#include "MenuLayout.h"

#include "CodePage.h"
#include "PlayerTexts.h"
#include "TextFormat.h"

namespace menu {

// The order counts: Layout and the language pack's key roles refer to a button by its index here.
// Keys have to be in lower case, because ReadLayout lowers the publisher's key before comparing.
const Button kButtons[kButtonCount] = {
    {kGameStart,
     "gamestart",
     "gamestart",
     {"gamestart_01.png", "gamestart_02.png", "gamestart_03.png"},
     238,
     147,
     "GameStartButton"},
    {kInstall,
     "install",
     "gameinst",
     {"gameinst_01.png", "gameinst_02.png", "gameinst_03.png"},
     245,
     173,
     "InstallButton"},
    {kDirectX,
     "directx",
     "directX",
     {"directX_01.png", "directX_02.png", "directX_03.png"},
     257,
     199,
     "DirectXButton"},
    {kUninstall,
     "uninstall",
     "uninst",
     {"uninst_01.png", "uninst_02.png", "uninst_03.png"},
     268,
     225,
     "UninstallButton"},
    {kExit, "exit", "exit", {"exit_01.png", "exit_02.png", "exit_03.png"}, 279, 251, "ExitButton"},
};

bool IsVisible(const Button& button, bool installed)
{
    switch (button.id) {
    case kDirectX:
    case kExit:
        return true;
    case kInstall:
        return !installed;
    // GAMESTART and UNINSTALL come here; an id added to the table without a case of its own would
    // show only when installed.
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
                  std::vector<std::string>* problems)
{
    Layout layout;
    for (int n = 0; n < kButtonCount; ++n) {
        layout.x[n] = kButtons[n].x;
        layout.y[n] = kButtons[n].y;
        layout.hidden[n] = false;
    }
    const auto problem = [&](const std::string& text) {
        if (problems)
            problems->push_back("[Layout] " + text);
    };
    // The visitor returns false throughout, because true would end the reading: a bad line does
    // not stop the lines behind it, and of two places for one button the later one stands.
    ini::VisitKeyLines(
        settings.data(), settings.size(), "Layout", rules,
        [&](const ini::KeyLine& line) {
            int n = 0;
            while (n < kButtonCount && core::LowerAscii(line.key) != kButtons[n].key)
                ++n;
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
            // "X,Y": two whole numbers of at most five digits.
            const size_t comma = value.find(',');
            const auto number = [](const std::string& text, int& out) {
                // Five digits at most keep std::stoi within int, so it cannot throw. Signs and
                // blanks are refused as well: "238, 147" fails on the blank before 147.
                if (text.empty() || text.size() > 5 ||
                    text.find_first_not_of("0123456789") != std::string::npos)
                    return false;
                out = std::stoi(text);
                return true;
            };
            // Both numbers go to locals first, so a good X with a bad Y leaves the button's place
            // untouched.
            int x = 0, y = 0;
            if (comma == std::string::npos || !number(value.substr(0, comma), x) ||
                !number(value.substr(comma + 1), y)) {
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
        // Text that has no code page 932 form becomes an empty string here, not an exception.
        return core::Utf8ToCp932(texts::Entry(id).japanese).value_or("");
    };
    return texts::WindowTitle(title, version, words(texts::Text::TitleFormat),
                              words(texts::Text::VersionFormat));
}

} // namespace menu

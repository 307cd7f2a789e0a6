#include "MenuLayout.h"

#include "CodePage.h"
#include "PlayerTexts.h"
#include "TextFormat.h"

namespace menu {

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

std::string WindowTitle(const std::string& title, const std::string& version)
{
    // The program's own Japanese words, in code page 932.
    const auto words = [](texts::Text id) {
        return core::Utf8ToCp932(texts::Entry(id).japanese).value_or("");
    };
    return texts::WindowTitle(title, version, words(texts::Text::TitleFormat),
                              words(texts::Text::VersionFormat));
}

} // namespace menu

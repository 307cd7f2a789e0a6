#pragma once

// Every setting of install.ini, described once: its section, key, kind, bounds, default and a
// one-line meaning. The menu takes its names and defaults from here, paktool check its rules,
// the studio its form and its validation, and docs/install-ini.md its tables (a test holds the
// document against `paktool settings`). A new setting is one row here, an Id beside it, and
// the code that acts on it. Portable: no Win32.

#include <cstddef>
#include <string>
#include <vector>

namespace settings {

enum class Section {
    Install,      // [install], read as the menu has always read it (\n and \t escapes)
    Layout,       // [Layout], read raw
    Button,       // [Button1] .. [Button8], the publisher's own buttons, read raw
    Words,        // [Words], the buttons' words drawn by the menu, read raw
    Product,      // [Product2] .. [Product8], more products of a collection, read raw
    Prerequisite, // [Prerequisite1] .. [Prerequisite8], runtimes run before an installer
};

enum class Kind {
    Text,      // any text
    Path,      // a file on the disc, relative to the disc folder (with arguments for programs)
    Switch,    // 1, yes, true, on / 0, no, false, off
    Number,    // a whole number of at most five digits, within low .. high
    Place,     // X,Y in pixels, each at most five digits; or the word in `choices`
    Choice,    // one of the words in `choices` (separated by '|')
    Color,     // #RRGGBB
    Buttons,   // buttons by name, separated by ',': the [Layout] keys and Button1 .. Button8
    Condition, // installed:N, not-installed:N, key:HKLM\..., value:HKLM\...\Name, file:NAME
    Numbers,   // whole numbers separated by ','
};

struct Setting {
    Section section;
    const char* key;
    Kind kind;
    bool required;
    int low, high;        // Number: the bounds
    int x, y;             // Place: the default place
    const char* choices;  // Choice: the words; Place: a word it takes besides X,Y ("" none)
    const char* fallback; // what holds without it, in words
    const char* meaning;  // one line, as the reference and the studio show it
};

// The rows, in the order the reference lists them; Id names each row's place.
enum class Id {
    Name,
    Brand,
    Title,
    Version,
    Guid,
    Install,
    Uninstall,
    GameStartButton,
    InstallButton,
    DirectXButton,
    UninstallButton,
    ExitButton,
    CheckDisc,
    Sounds,
    Language,
    LayoutGameStart,
    LayoutInstall,
    LayoutDirectX,
    LayoutUninstall,
    LayoutExit,
    ButtonPictures,
    ButtonX,
    ButtonY,
    ButtonOpen,
    ButtonFolder,
    ButtonWeb,
    ButtonRun,
    ButtonShown,
    ButtonName,
    ButtonProduct,
    ButtonAction,
    ButtonShownIf,
    ButtonHiddenIf,
    WordsFont,
    WordsSize,
    WordsBold,
    WordsColor,
    WordsHoverColor,
    WordsPressedColor,
    WordsAlign,
    WordsSkip,
    ProductName,
    ProductBrand,
    ProductGuid,
    ProductTitle,
    ProductInstall,
    ProductUninstall,
    ProductPrerequisites,
    PrerequisiteRun,
    PrerequisiteName,
    PrerequisiteUnless,
    PrerequisiteSuccess,
    Count
};

constexpr int kMaxNumber = 99999;
// The publisher's own buttons: sections Button1 .. Button8.
constexpr int kMaxButtons = 8;
constexpr Setting kSettings[] = {
    {Section::Install, "Name", Kind::Text, true, 0, 0, 0, 0, "",
     "`Installer` (shared by every disc without one: check warns)",
     "the last part of the game's registry key `SOFTWARE\\<Brand>\\<Name>`; also names the "
     "one-menu-at-a-time marker"},
    {Section::Install, "Brand", Kind::Text, true, 0, 0, 0, 0, "", "none: check errors",
     "the first part of that key"},
    {Section::Install, "Title", Kind::Text, true, 0, 0, 0, 0, "", "empty",
     "the window title's start, in code page 932 (players of a language with a pack see the "
     "pack's `Title`)"},
    {Section::Install, "Version", Kind::Text, false, 0, 0, 0, 0, "", "none",
     "shown behind the title, `(Ver.1.0)`"},
    {Section::Install, "GUID", Kind::Text, false, 0, 0, 0, 0, "", "`Brand`",
     "the uninstall key's name under `...\\CurrentVersion\\Uninstall` (the installer contract)"},
    {Section::Install, "install", Kind::Path, true, 0, 0, 0, 0, "", "none: check errors",
     "the installer on the disc, relative to the disc folder, with arguments"},
    {Section::Install, "uninstall", Kind::Path, true, 0, 0, 0, 0, "", "none: check errors",
     "the uninstaller on the disc, the same way"},
    {Section::Install, "GameStartButton", Kind::Text, false, 0, 0, 0, 0, "", "GAMESTART",
     "what a screen reader says for GAMESTART (and high contrast shows)"},
    {Section::Install, "InstallButton", Kind::Text, false, 0, 0, 0, 0, "", "INSTALL",
     "the same for INSTALL"},
    {Section::Install, "DirectXButton", Kind::Text, false, 0, 0, 0, 0, "", "DIRECTX",
     "the same for DIRECTX"},
    {Section::Install, "UninstallButton", Kind::Text, false, 0, 0, 0, 0, "", "UNINSTALL",
     "the same for UNINSTALL"},
    {Section::Install, "ExitButton", Kind::Text, false, 0, 0, 0, 0, "", "EXIT",
     "the same for EXIT"},
    {Section::Install, "CheckDisc", Kind::Switch, false, 0, 0, 0, 0, "", "off",
     "on: INSTALL first checks the disc against its `install.sha256` with a progress window "
     "and asks the player before installing from a damaged disc"},
    {Section::Install, "Sounds", Kind::Switch, false, 0, 0, 0, 0, "",
     "on, where the disc has sounds", "off: the menu plays none of its sounds"},
    {Section::Install, "Language", Kind::Text, false, 0, 0, 0, 0, "",
     "the program's own words (Japanese for Japanese players, else English)",
     "the pack for players whose language has none (`de`, `pt-BR`)"},
    {Section::Layout, "GameStart", Kind::Place, false, 0, kMaxNumber, 238, 147, "", "",
     "where GAMESTART sits: the top left corner of its picture in the client area at 100 %"},
    {Section::Layout, "Install", Kind::Place, false, 0, kMaxNumber, 245, 173, "", "",
     "the same for INSTALL"},
    {Section::Layout, "DirectX", Kind::Place, false, 0, kMaxNumber, 257, 199, "hidden", "",
     "the same for DIRECTX; `hidden` for a disc that ships no DirectX"},
    {Section::Layout, "Uninstall", Kind::Place, false, 0, kMaxNumber, 268, 225, "", "",
     "the same for UNINSTALL"},
    {Section::Layout, "Exit", Kind::Place, false, 0, kMaxNumber, 279, 251, "", "",
     "the same for EXIT"},
    {Section::Button, "Pictures", Kind::Text, true, 0, 0, 0, 0, "", "none: the button is left out",
     "the prefix of its three pictures: `manual` for `manual_01.png` (normal), `manual_02.png` "
     "(under the pointer or focused), `manual_03.png` (pressed)"},
    {Section::Button, "X", Kind::Number, true, 0, kMaxNumber, 0, 0, "",
     "none: the button is left out", "its place in the client area at 100 %, from the left"},
    {Section::Button, "Y", Kind::Number, true, 0, kMaxNumber, 0, 0, "",
     "none: the button is left out", "the same, from the top"},
    {Section::Button, "Open", Kind::Path, false, 0, 0, 0, 0, "", "",
     "a document on the disc (`docs\\manual.pdf`), opened with the shell's open verb"},
    {Section::Button, "Folder", Kind::Path, false, 0, 0, 0, 0, "", "",
     "a folder on the disc, opened in Explorer"},
    {Section::Button, "Web", Kind::Text, false, 0, 0, 0, 0, "", "", "an `https://` address"},
    {Section::Button, "Run", Kind::Path, false, 0, 0, 0, 0, "", "",
     "a program (`.exe`) on the disc, such as an add-on's installer (`addon\\setup.exe`): run "
     "in its own folder and waited for as INSTALL's installer, the menu hidden; the buttons "
     "then follow the install state it leaves"},
    {Section::Button, "Shown", Kind::Choice, false, 0, 0, 0, 0, "always|installed|not-installed",
     "`always`",
     "`installed`: only while the game is installed (an add-on); `not-installed`: only while "
     "it is not"},
    {Section::Button, "Name", Kind::Text, false, 0, 0, 0, 0, "", "the `Pictures` prefix",
     "what a screen reader says (packs: `Button1Name` ..)"},
    {Section::Button, "Product", Kind::Number, false, 1, 8, 0, 0, "", "",
     "with `Action`, instead of a target: the product it acts for (1 the main game, 2 .. 8 "
     "`[Product2]` ..)"},
    {Section::Button, "Action", Kind::Choice, false, 0, 0, 0, 0, "install|play|uninstall", "",
     "what it does for that product, as INSTALL, GAMESTART and UNINSTALL do for the main game; "
     "without `Shown`, install shows while the product is not installed, play and uninstall "
     "while it is"},
    {Section::Button, "ShownIf", Kind::Condition, false, 0, 0, 0, 0, "", "none",
     "shown only while the condition holds (asked again whenever the menu comes back)"},
    {Section::Button, "HiddenIf", Kind::Condition, false, 0, 0, 0, 0, "", "none",
     "hidden while the condition holds (`key:HKLM\\SOFTWARE\\Maker\\Game\\AddOn` hides "
     "an add-on's button once it is installed)"},
    {Section::Words, "Font", Kind::Text, false, 0, 0, 0, 0, "", "the menu's own dialog font",
     "a font of the system by name (`Tahoma`), or a TrueType or OpenType file packed from "
     "`SOURCE/fonts` (`fonts\\Menu.ttf`); Windows 98 and Me draw a packed font's words in "
     "the menu's own dialog font"},
    {Section::Words, "Size", Kind::Number, false, 6, 72, 0, 0, "", "`10`",
     "the words' size in points at 100 % (scaled with the screen)"},
    {Section::Words, "Bold", Kind::Switch, false, 0, 0, 0, 0, "", "off", "on: bold words"},
    {Section::Words, "Color", Kind::Color, false, 0, 0, 0, 0, "", "`#FFFFFF`",
     "the words' colour on the normal face"},
    {Section::Words, "HoverColor", Kind::Color, false, 0, 0, 0, 0, "", "`Color`",
     "their colour under the pointer or with the focus"},
    {Section::Words, "PressedColor", Kind::Color, false, 0, 0, 0, 0, "", "`HoverColor`",
     "their colour on the pressed face"},
    {Section::Words, "Align", Kind::Choice, false, 0, 0, 0, 0, "center|left|right", "`center`",
     "where the words sit across the button"},
    {Section::Words, "Skip", Kind::Buttons, false, 0, 0, 0, 0, "", "none",
     "the buttons whose pictures carry their own words (`Install,Exit,Button2`)"},
    {Section::Product, "Name", Kind::Text, true, 0, 0, 0, 0, "", "none: the product is left out",
     "the last part of its game's key `SOFTWARE\\<Brand>\\<Name>`"},
    {Section::Product, "Brand", Kind::Text, true, 0, 0, 0, 0, "", "none: the product is left out",
     "the first part of that key"},
    {Section::Product, "GUID", Kind::Text, false, 0, 0, 0, 0, "", "`Brand`",
     "its uninstall key's name, as `GUID` of `[install]`"},
    {Section::Product, "Title", Kind::Text, false, 0, 0, 0, 0, "", "none",
     "its name, as check and the studio show it"},
    {Section::Product, "install", Kind::Path, false, 0, 0, 0, 0, "", "none",
     "its installer on the disc, with arguments"},
    {Section::Product, "uninstall", Kind::Path, false, 0, 0, 0, 0, "", "none",
     "its uninstaller on the disc"},
    {Section::Product, "Prerequisites", Kind::Numbers, false, 1, 8, 0, 0, "", "none",
     "the runtimes run before its installer (`1,2`: `[Prerequisite1]`, `[Prerequisite2]`)"},
    {Section::Prerequisite, "Run", Kind::Path, true, 0, 0, 0, 0, "",
     "none: the runtime is left out",
     "its installer on the disc, with arguments (`redist\\vc_redist.x86.exe /install /quiet "
     "/norestart`), run before INSTALL's installer"},
    {Section::Prerequisite, "Name", Kind::Text, false, 0, 0, 0, 0, "", "`Run`'s program",
     "what the player is told is being installed (packs: `Prerequisite1Name` ..)"},
    {Section::Prerequisite, "Unless", Kind::Condition, false, 0, 0, 0, 0, "",
     "none: it always runs",
     "not run while the condition holds (the key or value the runtime leaves)"},
    {Section::Prerequisite, "Success", Kind::Numbers, false, 0, 99999, 0, 0, "", "`0`",
     "the exit codes that mean done; 1638 (a newer one is there) is done too, 3010 and 1641 "
     "done with a restart, offered once after the installer"},
};
constexpr size_t kSettingCount = sizeof(kSettings) / sizeof(kSettings[0]);
static_assert(kSettingCount == static_cast<size_t>(Id::Count), "a row for each Id");

constexpr const Setting& Get(Id id)
{
    return kSettings[static_cast<size_t>(id)];
}
constexpr const char* Key(Id id)
{
    return Get(id).key;
}

// The section's name in the file: "install", "Layout", "Words"; "Button", "Product" and
// "Prerequisite" for the numbered ones (Button1 .. Button8, Product2 .. Product8, ...).
const char* SectionName(Section section);

// The row of a key in a section of the file ("install", "Layout", "Button1" .. "Button8"),
// keys and sections compared without regard to case; null for none.
const Setting* Find(const std::string& section, const std::string& key);

// A colour #RRGGBB as 0xRRGGBB.
bool ReadColor(const std::string& text, unsigned& rgb);
// A button's name as Skip= takes it: 0 .. 4 for the five (their [Layout] keys), 5 .. 12 for
// Button1 .. Button8; -1 for none.
int ButtonByName(const std::string& name);
// A list's items: between commas, blanks around each left off.
std::vector<std::string> ListItems(const std::string& value);

// The one reader of a whole number in a setting: one to five digits, nothing else, within
// low .. high.
bool ReadNumber(const std::string& text, int& value, int low = 0, int high = kMaxNumber);
// A place, X,Y, each read by ReadNumber.
bool ReadPlace(const std::string& text, int& x, int& y);

// Why the menu would not take value for the setting, in the publisher's words; "" when it
// takes it. An empty value is taken (the setting is unset): whether it is required is check's.
std::string ValueProblem(const Setting& setting, const std::string& value);

// The kind as the reference names it: "text", "a path on the disc", "X,Y or hidden" ...
std::string KindWords(const Setting& setting);

} // namespace settings

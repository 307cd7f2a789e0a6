#pragma once

// The publisher's own buttons beside the five: up to eight, each in a section [Button1] ..
// [Button8] of install.ini:
//   Pictures=manual      its three pictures, manual_01.png (normal), _02 (under the mouse or
//                        focused) and _03 (clicked), like the five buttons'
//   X=20 / Y=250         its place in the window's client area
//   Open=docs\manual.pdf a document on the disc, or
//   Folder=extras        a folder on the disc, or
//   Web=https://...      a web address (https only), or
//   Run=addon\setup.exe  a program on the disc, run and waited for as INSTALL's installer
//   Shown=installed      only while the game is installed (not-installed: only while it is
//                        not; always, the default: both)
//   Name=Manual          what a screen reader says (language packs: Button1Name ...)
// Targets on the disc are paths inside the disc folder: relative, no "..", no drive, no
// stream or device name. Opening is the shell's open verb, so only document kinds are opened
// (IsDocumentKind): a button opens what lies on the disc, never a program, script or shortcut,
// and the https rule holds for what it leads to. The sections are read
// raw: no \n or \t escapes in their paths.

#include "Conditions.h"
#include "DiscPath.h"
#include "IniText.h"
#include "Settings.h"

#include <string>
#include <vector>

namespace extra {

constexpr int kMaxButtons = settings::kMaxButtons;
constexpr int kFirstControlId = 1100; // Button1's control; Button2's is the next

enum class Action { Document, Folder, Web, Run, Product };
// What a Product= button does for its product.
enum class ProductAction { Install, Play, Uninstall };
enum class Shown { Always, Installed, NotInstalled };

// The language pack's key of button <number>'s name: Button<number>Name.
std::string NameKey(int number);

struct Button {
    int number = 0;       // 1 .. 8: its section, [Button<number>]
    std::string pictures; // the pictures' prefix
    int x = 0, y = 0;
    Action action = Action::Document;
    std::string target; // a path inside the disc (backslashes), or the address
    std::string name;   // the settings' Name (code page 932), may be empty
    extra::Shown shown = extra::Shown::Always;
    bool shownGiven = false;
    int product = 0; // Action::Product: 1 .. 8
    ProductAction productAction = ProductAction::Install;
    bool hasShownIf = false, hasHiddenIf = false;
    collection::Condition shownIf, hiddenIf;
    std::string Picture(int state) const; // state 1, 2 or 3: "<prefix>_0<state>.png"
    std::string NameKey() const { return extra::NameKey(number); }
};

// The buttons install.ini describes, in section order; a section with something missing or
// wrong is left out and said in problems (one line each, naming the section).
// numbers, when given, gets beside each problem the number of the section it is about.
std::vector<Button> ReadButtons(const std::string& settings, const ini::TextRules& rules,
                                std::vector<std::string>* problems = nullptr,
                                std::vector<int>* numbers = nullptr);

// A document of a kind the shell shows instead of running or following: text and documents
// (.txt .rtf .pdf .htm .html .doc .docx .odt .xps .wri), pictures (.png .jpg .jpeg .gif .bmp),
// sound and video (.wav .mp3 .ogg .avi .mpg .mpeg .mp4 .wmv). An 8.3 short name (MANUAL~1.PDF)
// is none: the long name it stands for may be of any kind.
bool IsDocumentKind(const std::string& path);
// Why the menu refuses to open this button's target, in the publisher's words; "" when it
// opens it (whether it is on the disc is another question).
std::string TargetProblem(const Button& button, core::LeadByteTest isLead);
// What the menu knows of the machine as it shows its buttons: each product's install state and
// whether a condition holds.
class Machine {
public:
    virtual ~Machine() = default;
    virtual bool Installed(int product) = 0;
    virtual bool Holds(const collection::Condition& condition) = 0;
};
// A condition through the machine: installed:N and not-installed:N by its product states.
bool Holds(Machine& machine, const collection::Condition& condition);
// Whether a player sees the button: Shown= by the state of the product it acts for (the main
// game's for the others; without Shown=, a product's install button while it is not installed,
// its play and uninstall buttons while it is), and ShownIf= and HiddenIf=.
bool IsShown(const Button& button, Machine& machine);
// The same where only the main game's state is known (no other product installed, and no
// registry key, value or file there).
bool IsShown(const Button& button, bool installed);

// An https address with a host: "https://" then a host of letters, digits, '-' and '.', an
// optional port and path; no blank, quote or control character anywhere.
bool IsWebAddress(const std::string& address);

} // namespace extra

/*
 * Turns the [Button1] to [Button8] sections of the settings text into Button records, then answers
 * for each one whether its target may be opened and whether a player sees it. ReadButtons fills a
 * record field by field, reading conditions with collection::ParseCondition and checking the
 * finished target with TargetProblem, which leans on IsWebAddress, IsDiscPath and IsDocumentKind.
 * IsShown takes such a record later and asks a Machine for product states and conditions. Nothing
 * is kept between calls, so the same settings and machine answers give the same buttons.
 */
#include "ExtraButtons.h"

#include "CodePage.h"
#include "Settings.h"
#include "WindowsNames.h"

#include <cctype>
#include <cstdlib>
#include <tuple>

namespace extra {

// The state goes into the name unchecked, so callers pass 1, 2 or 3; prefix "manual" and state 2
// give "manual_02.png".
std::string Button::Picture(int state) const
{
    return pictures + "_0" + std::to_string(state) + ".png";
}

std::string NameKey(int number)
{
    return "Button" + std::to_string(number) + "Name";
}

const char* const kDocumentKinds[] = {
    // Text and documents; pictures; sound and video. What the shell shows or plays, never
    // runs: new kinds that run code (.msix, .appinstaller, .search-ms ...) come with every
    // Windows and every runtime a player installs, so only these are opened.
    "txt",  "rtf", "pdf", "htm", "html", "doc", "docx", "odt", "xps",  "wri", "png", "jpg",
    "jpeg", "gif", "bmp", "wav", "mp3",  "ogg", "avi",  "mpg", "mpeg", "mp4", "wmv"};

// Looks at the last part of the path alone, so a dot in a folder name never counts as the start of
// an extension: "v1.0\readme" has no kind and is refused.
bool IsDocumentKind(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    // An 8.3 short name (FOO~1.APP) stands for a long one whose kind it hides
    // (foo.application): named by its long name only.
    const size_t tilde = name.find('~');
    // With "MANUAL~1.PDF" the tilde is at 6, the dot at 8 and a digit stands between them, so the
    // name is refused; "notes~.txt" has its dot right after the tilde and goes on to the extension
    // test.
    if (tilde != std::string::npos && tilde + 1 < dot &&
        std::isdigit(static_cast<unsigned char>(name[tilde + 1])))
        return false;
    // The list is in lower case, so the extension is folded before the comparison. A name ending
    // in a dot gives an empty extension, which matches no kind.
    const std::string extension = names::FoldCase(name.substr(dot + 1));
    for (const char* kind : kDocumentKinds) {
        if (extension == kind)
            return true;
    }
    return false;
}

// The returned text is both verdict and message: callers test it for empty. It expects a button
// with a target; a Product button has an empty one, which IsDiscPath refuses, so ReadButtons does
// not ask about those.
std::string TargetProblem(const Button& button, core::LeadByteTest isLead)
{
    if (button.action == Action::Web) {
        return IsWebAddress(button.target)
                   ? ""
                   : "Web=" + button.target + " is no https address: the menu refuses to open it";
    }
    if (!IsDiscPath(button.target, isLead))
        return button.target +
               " does not lie inside the disc folder (or names a device): the menu refuses to "
               "open it";
    if (button.action == Action::Run) {
        const std::string lower = core::LowerAscii(button.target);
        // Five characters is the shortest name with something before ".exe"; the size test also
        // keeps size() - 4 from wrapping round on a shorter target.
        if (lower.size() < 5 || lower.compare(lower.size() - 4, 4, ".exe") != 0)
            return "Run=" + button.target + " is no program (.exe): the menu refuses to run it";
        return "";
    }
    if (button.action == Action::Document && !IsDocumentKind(button.target))
        return "Open=" + button.target +
               " is refused: the menu shows documents only (text, PDF, web page, Word or "
               "OpenDocument, XPS, picture, sound or video, by its long name), never what the "
               "shell might run";
    // A Folder target gets here with the disc path test alone, as a folder has no kind to check.
    return "";
}

// The two product kinds are answered from Installed(), so a Machine's own Holds() is asked about
// keys, values and files alone.
bool Holds(Machine& machine, const collection::Condition& condition)
{
    using Kind = collection::Condition::Kind;
    if (condition.kind == Kind::Installed)
        return machine.Installed(condition.product);
    if (condition.kind == Kind::NotInstalled)
        return !machine.Installed(condition.product);
    return machine.Holds(condition);
}

// Shown=, ShownIf= and HiddenIf= must all agree, and the first that objects hides the button. When
// ShownIf and HiddenIf both hold, the button is hidden.
bool IsShown(const Button& button, Machine& machine)
{
    const int product = button.action == Action::Product ? button.product : 1;
    Shown shown = button.shown;
    // An explicit Shown=always also leaves shown at Always, so shownGiven is what tells it apart
    // from a missing Shown= and keeps this default from replacing it.
    if (button.action == Action::Product && !button.shownGiven)
        shown =
            button.productAction == ProductAction::Install ? Shown::NotInstalled : Shown::Installed;
    // Both sides are true or false together when the state fits. An Install button for product 3
    // without Shown= has NotInstalled, so the left side is false and the button is hidden once
    // Installed(3) is true.
    if (shown != Shown::Always && (shown == Shown::Installed) != machine.Installed(product))
        return false;
    if (button.hasShownIf && !Holds(machine, button.shownIf))
        return false;
    return !(button.hasHiddenIf && Holds(machine, button.hiddenIf));
}

namespace {

// Stands in for a real machine by answering no to whatever it cannot know. A ShownIf= on a file
// therefore hides the button, a HiddenIf= on a file does not, and not-installed:2 holds.
class MainStateOnly : public Machine {
public:
    explicit MainStateOnly(bool installed) : installed(installed) {}
    bool Installed(int product) override { return product == 1 && installed; }
    bool Holds(const collection::Condition&) override { return false; }

private:
    bool installed;
};

} // namespace

bool IsShown(const Button& button, bool installed)
{
    MainStateOnly machine(installed);
    return IsShown(button, machine);
}

// Works in passes over the same string: scheme, forbidden characters, host, port, and then what
// may follow. The length test comes first because the scheme loop indexes address without checking
// its end.
bool IsWebAddress(const std::string& address)
{
    const std::string scheme = "https://";
    if (address.size() <= scheme.size() || address.size() > 2000)
        return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
            return false;
    }
    // Refusing bytes from 0x7F up means the host scan below sees ASCII alone, so an
    // internationalised host has to be written in its ASCII form.
    for (const char c : address) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
            c == '`' || c == '{' || c == '|' || c == '}')
            return false;
    }
    size_t at = scheme.size();
    size_t hostLength = 0;
    while (at < address.size() && (std::isalnum(static_cast<unsigned char>(address[at])) ||
                                   address[at] == '-' || address[at] == '.')) {
        ++at;
        ++hostLength;
    }
    // The host may not be empty or begin with '.' or '-'. A bracketed IPv6 address stops the scan
    // at once and is refused here with a length of 0.
    if (hostLength == 0 || address[scheme.size()] == '.' || address[scheme.size()] == '-')
        return false;
    if (at < address.size() && address[at] == ':') {
        size_t digits = 0;
        // The first ++at steps over the colon, and the loop ends on the first character after the
        // digits: ":8443/x" counts 4 digits and leaves at on the '/'.
        while (++at < address.size() && std::isdigit(static_cast<unsigned char>(address[at])))
            ++digits;
        if (digits == 0 || digits > 5)
            return false;
    }
    return at == address.size() || address[at] == '/' || address[at] == '?' || address[at] == '#';
}

// Sections are independent: a bad one is reported and the loop goes on to the next number. Gaps
// are allowed, so button.number, not the position in the result, tells which section a button came
// from.
std::vector<Button> ReadButtons(const std::string& settings, const ini::TextRules& rules,
                                std::vector<std::string>* problems, std::vector<int>* numbers)
{
    std::vector<Button> buttons;
    // Declared outside the loop because the problem lambda captures it by reference and records
    // its current value. When both lists are given they grow together, one number per problem.
    int number = 1; // the section at hand
    auto problem = [&](const std::string& section, const std::string& text) {
        if (problems)
            problems->push_back("[" + section + "] " + text);
        if (numbers)
            numbers->push_back(number);
    };
    for (; number <= kMaxButtons; ++number) {
        const std::string section = "Button" + std::to_string(number);
        // The section's keys in one walk of the text: eight walks, not seventy-two.
        using settings::Id;
        // These values index both keys and values, so a new key needs its place here and the same
        // place in the array below; kKeys stays last as the count.
        enum {
            kPictures,
            kX,
            kY,
            kOpen,
            kFolder,
            kWeb,
            kRun,
            kShown,
            kName,
            kProduct,
            kAction,
            kShownIf,
            kHiddenIf,
            kKeys
        };
        static const char* const keys[kKeys] = {
            settings::Key(Id::ButtonPictures), settings::Key(Id::ButtonX),
            settings::Key(Id::ButtonY),        settings::Key(Id::ButtonOpen),
            settings::Key(Id::ButtonFolder),   settings::Key(Id::ButtonWeb),
            settings::Key(Id::ButtonRun),      settings::Key(Id::ButtonShown),
            settings::Key(Id::ButtonName),     settings::Key(Id::ButtonProduct),
            settings::Key(Id::ButtonAction),   settings::Key(Id::ButtonShownIf),
            settings::Key(Id::ButtonHiddenIf)};
        std::string values[kKeys];
        const bool any = ini::FindValues(settings.data(), settings.size(), section.c_str(), keys,
                                         kKeys, rules, values, ini::Escapes::Raw);
        Button button;
        button.number = number;
        button.pictures = values[kPictures];
        const std::string &x = values[kX], &y = values[kY];
        const std::string &open = values[kOpen], &folder = values[kFolder], &web = values[kWeb],
                          &run = values[kRun];
        const std::string shown = core::LowerAscii(values[kShown]);
        button.name = values[kName];
        // A section without any of these keys is skipped silently, as most installs will not use
        // all the numbers.
        if (!any)
            continue;
        const std::string &productText = values[kProduct],
                          action = core::LowerAscii(values[kAction]);
        // Either key alone makes this a product button, so Product=2 without Action gets the
        // precise message about the pair instead of the general one about a missing target.
        const bool forProduct = !productText.empty() || !action.empty();
        // Each comparison adds 0 or 1, so Open together with Web gives 2 and is refused below, as
        // is 0.
        const int targets =
            !open.empty() + !folder.empty() + !web.empty() + !run.empty() + forProduct;
        // The conditions first: a section whose condition cannot be read is left out.
        bool conditionsRead = true;
        // The tuples hold references, so ParseCondition and the flag write straight into button.
        // Both conditions are tried before the section is dropped, so two unreadable ones give two
        // problems.
        for (const auto& [text, has, condition, key] :
             {std::tuple<const std::string&, bool&, collection::Condition&, const char*>{
                  values[kShownIf], button.hasShownIf, button.shownIf, "ShownIf"},
              std::tuple<const std::string&, bool&, collection::Condition&, const char*>{
                  values[kHiddenIf], button.hasHiddenIf, button.hiddenIf, "HiddenIf"}}) {
            if (text.empty())
                continue;
            const std::string why = collection::ParseCondition(text, condition, rules.isLead);
            if (!why.empty()) {
                problem(section, std::string(key) + "=" + text + ": " + why);
                conditionsRead = false;
            }
            has = why.empty();
        }
        if (!conditionsRead)
            continue;
        // Tests a finished picture name, since the prefix alone need not be a valid file name. The
        // seven added characters count towards IsDiscPath's limit of 200, leaving 193 for the
        // prefix.
        if (button.pictures.empty() || !IsDiscPath(button.pictures + "_01.png", rules.isLead)) {
            problem(section, "needs Pictures, the prefix of its three pictures (such as manual)");
        } else if (!settings::ReadNumber(x, button.x) || !settings::ReadNumber(y, button.y)) {
            problem(section, "needs X and Y, its place in the window, in pixels");
        } else if (targets != 1) {
            problem(section, "needs one of Open (a document on the disc), Folder (a folder on the "
                             "disc), Web (an https address), Run (a program on the disc) or "
                             "Product with Action (a product's install, play or uninstall)");
        } else if (forProduct &&
                   (!settings::ReadNumber(productText, button.product, 1,
                                          collection::kMaxProducts) ||
                    (action != "install" && action != "play" && action != "uninstall"))) {
            problem(section, "Product=" + productText + " Action=" + values[kAction] +
                                 ": Product is a product's number, 1 to 8, and Action one of "
                                 "install, play or uninstall");
        } else {
            // Exactly one kind is present here, because targets is 1, so the order of these tests
            // decides nothing.
            button.action = !open.empty()     ? Action::Document
                            : !folder.empty() ? Action::Folder
                            : !web.empty()    ? Action::Web
                            : !run.empty()    ? Action::Run
                                              : Action::Product;
            button.productAction = action == "play"        ? ProductAction::Play
                                   : action == "uninstall" ? ProductAction::Uninstall
                                                           : ProductAction::Install;
            button.shownGiven = !shown.empty();
            // For a Product button this falls through to run, which is empty.
            button.target = !open.empty()     ? open
                            : !folder.empty() ? folder
                            : !web.empty()    ? web
                                              : run;
            if (shown == "installed")
                button.shown = Shown::Installed;
            else if (shown == "not-installed")
                button.shown = Shown::NotInstalled;
            else if (!shown.empty() && shown != "always")
                problem(section, "Shown=" + shown +
                                     " is none of always, installed or not-installed: the button "
                                     "shows always");
            // From here on a problem is a warning: a wrong Shown= or a refused target is reported
            // but the button stays in the list. Code that opens a target must therefore ask
            // TargetProblem itself.
            buttons.push_back(button);
            if (button.action == Action::Product)
                continue;
            const std::string why = TargetProblem(button, rules.isLead);
            if (!why.empty())
                problem(section, why);
        }
    }
    return buttons;
}

} // namespace extra

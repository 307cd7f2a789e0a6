#include "ExtraButtons.h"

#include <cctype>
#include <cstdlib>

namespace extra {

std::string Button::Picture(int state) const
{
    return pictures + "_0" + std::to_string(state) + ".png";
}

std::string NameKey(int number)
{
    return "Button" + std::to_string(number) + "Name";
}

bool IsDiscPath(const std::string& path)
{
    if (path.empty() || path.size() > 200)
        return false;
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        const char c = i < path.size() ? path[i] : '\\';
        if (c == '\\' || c == '/') {
            // No leading separator, no empty part, no "." or "..", nothing ending in a dot or
            // blank (Windows would drop it and name another file).
            if (part.empty() || part == "." || part == ".." || part.back() == '.' ||
                part.back() == ' ')
                return false;
            part.clear();
            continue;
        }
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            return false;
        part += c;
    }
    return true;
}

bool IsWebAddress(const std::string& address)
{
    const std::string scheme = "https://";
    if (address.size() <= scheme.size() || address.size() > 2000)
        return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
            return false;
    }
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
    if (hostLength == 0 || address[scheme.size()] == '.' || address[scheme.size()] == '-')
        return false;
    if (at < address.size() && address[at] == ':') {
        size_t digits = 0;
        while (++at < address.size() && std::isdigit(static_cast<unsigned char>(address[at])))
            ++digits;
        if (digits == 0 || digits > 5)
            return false;
    }
    return at == address.size() || address[at] == '/' || address[at] == '?' || address[at] == '#';
}

std::vector<Button> ReadButtons(const std::string& settings, const ini::TextRules& rules,
                                std::vector<std::string>* problems)
{
    std::vector<Button> buttons;
    auto problem = [&](const std::string& section, const std::string& text) {
        if (problems)
            problems->push_back("[" + section + "] " + text);
    };
    for (int number = 1; number <= kMaxButtons; ++number) {
        const std::string section = "Button" + std::to_string(number);
        bool any = false;
        auto value = [&](const char* key) {
            std::string found;
            if (ini::FindValue(settings.data(), settings.size(), section.c_str(), key, rules,
                               found))
                any = true;
            return found;
        };
        Button button;
        button.number = number;
        button.pictures = value("Pictures");
        const std::string x = value("X"), y = value("Y");
        const std::string open = value("Open"), folder = value("Folder"), web = value("Web");
        button.name = value("Name");
        if (!any)
            continue;
        auto coordinate = [](const std::string& text, int& out) {
            if (text.empty() || text.size() > 5)
                return false;
            for (const char c : text) {
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    return false;
            }
            out = std::atoi(text.c_str());
            return true;
        };
        const int targets = !open.empty() + !folder.empty() + !web.empty();
        if (button.pictures.empty() || !IsDiscPath(button.pictures + "_01.png")) {
            problem(section, "needs Pictures, the prefix of its three pictures (such as manual)");
        } else if (!coordinate(x, button.x) || !coordinate(y, button.y)) {
            problem(section, "needs X and Y, its place in the window, in pixels");
        } else if (targets != 1) {
            problem(section, "needs one of Open (a document on the disc), Folder (a folder on the "
                             "disc) or Web (an https address)");
        } else {
            button.action = !open.empty()     ? Action::Document
                            : !folder.empty() ? Action::Folder
                                              : Action::Web;
            button.target = !open.empty() ? open : !folder.empty() ? folder : web;
            buttons.push_back(button);
            const bool sound = button.action == Action::Web ? IsWebAddress(button.target)
                                                            : IsDiscPath(button.target);
            if (!sound)
                problem(
                    section,
                    button.action == Action::Web
                        ? "Web=" + button.target +
                              " is no https address: the menu refuses to open it"
                        : button.target +
                              " does not lie inside the disc folder: the menu refuses to open it");
        }
    }
    return buttons;
}

} // namespace extra

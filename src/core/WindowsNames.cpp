#include "WindowsNames.h"

#include <cstring>

namespace names {

std::string FoldCase(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return name;
}

std::string WindowsNameProblem(const std::string& name)
{
    if (name.empty())
        return "an empty name";
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20)
            return "a control character";
        if (std::strchr("<>:\"/\\|?*", c))
            return std::string("the character ") + c + ", which Windows forbids in names";
    }
    if (name.back() == '.' || name.back() == ' ')
        return std::string("a trailing ") + (name.back() == '.' ? "dot" : "blank") +
               ", which Windows drops";
    // The device names, also with an extension and blanks before it ("nul.txt", "COM1 .x").
    std::string stem = FoldCase(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    static const char* const kDevices[] = {"con", "prn", "aux", "nul"};
    bool device = false;
    for (const char* d : kDevices)
        device = device || stem == d;
    if (stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
        stem[3] >= '1' && stem[3] <= '9')
        device = true;
    if (device)
        return "the device name " + name.substr(0, stem.size()) +
               ", which Windows opens as a device";
    return "";
}

} // namespace names

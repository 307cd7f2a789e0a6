#include "WindowsNames.h"

#include "CodePage.h"

#include <cstring>

namespace names {

std::string FoldCase(std::string name)
{
    return core::LowerAscii(std::move(name));
}

bool IsDeviceName(const std::string& name)
{
    std::string stem = FoldCase(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"}) {
        if (stem == device)
            return true;
    }
    if (stem.size() < 4 || (stem.compare(0, 3, "com") != 0 && stem.compare(0, 3, "lpt") != 0))
        return false;
    const std::string number = stem.substr(3);
    // COM1-9, and the superscript ¹ ² ³, which Windows takes as devices too: in UTF-8 (paktool's
    // names, a UTF-8 install.ini), and as the single bytes they are in the Western code page
    // (a code page 932 install.ini's half-width ｹ ｲ ｳ reach CreateFileA there as ¹ ² ³).
    if (number.size() == 1)
        return (number[0] >= '1' && number[0] <= '9') || number[0] == '\xB9' ||
               number[0] == '\xB2' || number[0] == '\xB3';
    return number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
}

std::string WindowsNameProblem(const std::string& name)
{
    if (name.empty())
        return "an empty name";
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20)
            return "a control character";
        // strchr would also find the terminating zero, but the control character test has already
        // caught a zero byte.
        if (std::strchr("<>:\"/\\|?*", c))
            return std::string("the character ") + c + ", which Windows forbids in names";
    }
    if (name.back() == '.' || name.back() == ' ')
        return std::string("a trailing ") + (name.back() == '.' ? "dot" : "blank") +
               ", which Windows drops";
    if (IsDeviceName(name)) {
        const std::string stem = name.substr(0, name.find('.'));
        // Cut as in IsDeviceName but in the name's own case: "NUL .txt" is reported as NUL.
        return "the device name " + stem.substr(0, stem.find_last_not_of(' ') + 1) +
               ", which Windows opens as a device";
    }
    return "";
}

} // namespace names

#include "Conditions.h"

#include "DiscPath.h"

namespace collection {

namespace {

bool StartsWith(const std::string& text, const char* prefix, std::string& rest)
{
    const std::string p = prefix;
    if (core::LowerAscii(text.substr(0, p.size())) != p)
        return false;
    rest = text.substr(p.size());
    return true;
}

// A registry path below HKLM\ or HKCU\: parts between backslashes, none empty, "." or "..".
std::string RegistryPath(const std::string& text, Condition& out, core::LeadByteTest isLead)
{
    std::string rest;
    if (StartsWith(text, "hklm\\", rest))
        out.root = Root::LocalMachine;
    else if (StartsWith(text, "hkcu\\", rest))
        out.root = Root::CurrentUser;
    else
        return "a registry path starts with HKLM\\ or HKCU\\";
    if (rest.size() > 255)
        return "a registry path is at most 255 characters";
    for (const std::string& part : extra::PathParts(rest, isLead)) {
        if (part.empty() || part == "." || part == "..")
            return "a registry path has no empty, . or .. part";
        if (rest.find('/') != std::string::npos)
            return "a registry path is written with backslashes";
    }
    out.key = rest;
    return "";
}

} // namespace

std::string ParseCondition(const std::string& text, Condition& out, core::LeadByteTest isLead)
{
    Condition c;
    std::string rest;
    if (StartsWith(text, "installed:", rest) || StartsWith(text, "not-installed:", rest)) {
        c.kind = core::LowerAscii(text).compare(0, 4, "not-") == 0 ? Condition::Kind::NotInstalled
                                                                   : Condition::Kind::Installed;
        if (rest.size() != 1 || rest[0] < '1' || rest[0] - '0' > kMaxProducts)
            return "installed: and not-installed: take a product's number, 1 to 8";
        c.product = rest[0] - '0';
    } else if (StartsWith(text, "key:", rest)) {
        c.kind = Condition::Kind::Key;
        const std::string problem = RegistryPath(rest, c, isLead);
        if (!problem.empty())
            return problem;
    } else if (StartsWith(text, "value:", rest)) {
        c.kind = Condition::Kind::Value;
        const std::string problem = RegistryPath(rest, c, isLead);
        if (!problem.empty())
            return problem;
        const std::vector<std::string> parts = extra::PathParts(c.key, isLead);
        if (parts.size() < 2)
            return "value: names a key and its value: HKLM\\SOFTWARE\\Maker\\Game\\Version";
        c.valueName = parts.back();
        c.key.resize(c.key.size() - c.valueName.size() - 1);
    } else if (StartsWith(text, "file:", rest)) {
        c.kind = Condition::Kind::File;
        if (!extra::IsDiscPath(rest, isLead))
            return "file: names a file inside the game's folder: relative, no .., no drive, no "
                   "device name";
        c.file = rest;
    } else {
        return "a condition is installed:N, not-installed:N, key:HKLM\\..., key:HKCU\\..., "
               "value:HKLM\\...\\Name or file:NAME";
    }
    out = c;
    return "";
}

} // namespace collection

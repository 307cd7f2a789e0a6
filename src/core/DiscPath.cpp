#include "DiscPath.h"

#include "WindowsNames.h"

namespace extra {

std::vector<std::string> PathParts(const std::string& path, core::LeadByteTest isLead)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '\\' || c == '/') {
            parts.emplace_back();
        } else if (isLead(static_cast<unsigned char>(c)) && i + 1 < path.size()) {
            parts.back() += path.substr(i, 2);
            ++i;
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

bool IsDiscPath(const std::string& path, core::LeadByteTest isLead)
{
    if (path.empty() || path.size() > 200)
        return false;
    for (const std::string& part : PathParts(path, isLead)) {
        // No leading separator, no empty part, no "." or "..", nothing ending in a dot or
        // blank (Windows would drop it and name another file), no device.
        if (part.empty() || part == "." || part == ".." || part.back() == '.' ||
            part.back() == ' ' || names::IsDeviceName(part))
            return false;
        for (const char c : part) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
                c == '|')
                return false;
        }
    }
    return true;
}

} // namespace extra

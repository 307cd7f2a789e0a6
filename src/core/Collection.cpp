#include "Collection.h"

#include "CodePage.h"
#include "ExtraButtons.h"
#include "Settings.h"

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
        if (!settings::ReadNumber(rest, c.product, 1, kMaxProducts))
            return "installed: and not-installed: take a product's number, 1 to 8";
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

std::string ReadPrerequisiteList(const std::string& text, std::vector<int>& numbers)
{
    std::vector<int> read;
    for (const std::string& item : settings::ListItems(text)) {
        int n = 0;
        if (!settings::ReadNumber(item, n, 1, kMaxPrerequisites))
            return "Prerequisites= lists numbers of [Prerequisite1] .. [Prerequisite8], such as "
                   "1,2";
        read.push_back(n);
    }
    numbers = read;
    return "";
}

std::vector<Product> ReadProducts(const std::string& settings, const ini::TextRules& rules,
                                  std::vector<std::string>* problems)
{
    std::vector<Product> products;
    for (int number = 2; number <= kMaxProducts; ++number) {
        const std::string section = "Product" + std::to_string(number);
        static const char* const keys[] = {"Name",    "Brand",     "GUID",         "Title",
                                           "install", "uninstall", "Prerequisites"};
        std::string v[7];
        if (!ini::FindValues(settings.data(), settings.size(), section.c_str(), keys, 7, rules, v,
                             ini::Escapes::Raw))
            continue;
        Product p;
        p.number = number;
        p.name = v[0];
        p.brand = v[1];
        p.guid = v[2];
        p.title = v[3];
        p.install = v[4];
        p.uninstall = v[5];
        const std::string listProblem = ReadPrerequisiteList(v[6], p.prerequisites);
        if (p.brand.empty() || p.name.empty()) {
            if (problems)
                problems->push_back("[" + section +
                                    "] needs Name and Brand: its game's key is "
                                    "SOFTWARE\\<Brand>\\<Name>");
            continue;
        }
        if (!v[6].empty() && !listProblem.empty() && problems)
            problems->push_back("[" + section + "] " + listProblem);
        products.push_back(p);
    }
    return products;
}

std::vector<Prerequisite> ReadPrerequisites(const std::string& settings,
                                            const ini::TextRules& rules,
                                            std::vector<std::string>* problems)
{
    std::vector<Prerequisite> list;
    for (int number = 1; number <= kMaxPrerequisites; ++number) {
        const std::string section = "Prerequisite" + std::to_string(number);
        static const char* const keys[] = {"Run", "Name", "Unless", "Success"};
        std::string v[4];
        if (!ini::FindValues(settings.data(), settings.size(), section.c_str(), keys, 4, rules, v,
                             ini::Escapes::Raw))
            continue;
        const auto problem = [&](const std::string& text) {
            if (problems)
                problems->push_back("[" + section + "] " + text);
        };
        Prerequisite p;
        p.number = number;
        p.run = v[0];
        p.name = v[1];
        if (p.run.empty()) {
            problem("needs Run, the runtime's installer on the disc with its arguments");
            continue;
        }
        if (!v[2].empty()) {
            const std::string why = ParseCondition(v[2], p.unless, rules.isLead);
            if (!why.empty()) {
                problem("Unless=" + v[2] + ": " + why);
                continue;
            }
            p.hasUnless = true;
        }
        if (!v[3].empty()) {
            p.success.clear();
            bool good = true;
            for (const std::string& item : settings::ListItems(v[3])) {
                int code = 0;
                good = good && settings::ReadNumber(item, code, 0, 99999);
                p.success.push_back(static_cast<uint32_t>(code));
            }
            if (!good) {
                problem("Success=" + v[3] + ": exit codes, whole numbers separated by ','");
                continue;
            }
        }
        list.push_back(p);
    }
    return list;
}

Outcome Classify(const Prerequisite& prerequisite, uint32_t exitCode)
{
    for (const uint32_t code : prerequisite.success) {
        if (code == exitCode)
            return Outcome::Done;
    }
    if (exitCode == 3010 || exitCode == 1641) // ERROR_SUCCESS_REBOOT_REQUIRED, _INITIATED
        return Outcome::RestartNeeded;
    if (exitCode == 1638) // ERROR_PRODUCT_VERSION: a newer one is installed already
        return Outcome::Done;
    return Outcome::Failed;
}

} // namespace collection

#include "Collection.h"

#include "CodePage.h"
#include "ExtraButtons.h"
#include "Settings.h"

namespace collection {

std::string PrerequisiteNameKey(int number)
{
    return "Prerequisite" + std::to_string(number) + "Name";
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

// settings: the description of install.ini's settings, as the reference's tables.
#include "Arguments.h"
#include "core/Settings.h"

#include <cstdio>

namespace {

// A cell's text: a '|' would end the cell.
std::string Cell(const std::string& text)
{
    // A backslash goes before each '|', so "a|b" comes out as "a\|b"; every other character passes
    // through as it is.
    std::string out;
    for (const char c : text)
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

} // namespace

int Settings(const ParsedArguments&)
{
    // The two arrays are matched by position, and the loop's 6 is the length of both: a new
    // section needs an entry in each, at the same place, and a higher bound.
    const settings::Section sections[] = {
        settings::Section::Install, settings::Section::Layout,  settings::Section::Button,
        settings::Section::Words,   settings::Section::Product, settings::Section::Prerequisite};
    const char* const titles[] = {"[install]",
                                  "[Layout]",
                                  "[Button1] .. [Button8]",
                                  "[Words]",
                                  "[Product2] .. [Product8]",
                                  "[Prerequisite1] .. [Prerequisite8]"};
    for (size_t n = 0; n < 6; ++n) {
        std::printf("%s<!-- settings %s -->\n| Key | Required | Value | Meaning | Default |\n"
                    "|---|---|---|---|---|\n",
                    n ? "\n" : "", titles[n]);
        // The whole list is scanned again for each section, so a table's rows keep the order they
        // have in kSettings, wherever they stand in it.
        for (const settings::Setting& s : settings::kSettings) {
            if (s.section != sections[n])
                continue;
            // A setting of kind Place takes its default from its two numbers instead of the text:
            // x 12 and y 34 print as `12,34`.
            std::string fallback = s.fallback;
            if (s.kind == settings::Kind::Place)
                fallback = "`" + std::to_string(s.x) + "," + std::to_string(s.y) + "`";
            // The strings Cell returns live until the printf call ends, which keeps their c_str()
            // pointers valid.
            std::printf("| `%s` | %s | %s | %s | %s |\n", s.key, s.required ? "yes" : "no",
                        Cell(settings::KindWords(s)).c_str(), Cell(s.meaning).c_str(),
                        Cell(fallback.empty() ? "none" : fallback).c_str());
        }
    }
    return 0;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& SettingsCommandRow()
{
    static const Command row = {
        "settings",
        Settings,
        "",
        {},
        R"(Prints every setting of install.ini as paktool and the menu know it: its section,
      key, whether it is required, the values it takes, its meaning and its default, as the
      tables of docs/install-ini.md.)"};
    return row;
}

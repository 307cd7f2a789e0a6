// check: install.ini, [install] and [Layout] as the menu reads them.
#include "check/Parts.h"

#include "core/IniText.h"
#include "core/Settings.h"

namespace check {

// Reads install.ini once and draws the whole result from those bytes. A missing or damaged file
// does not end the function: the values stay empty and the later checks run on, so such a disc
// also gets the findings for an unset Name, Brand and Title.
SettingsRead CheckSettings(const Disc& disc, Report& report)
{
    SettingsRead read;
    read.ini = disc.Find("install.ini");
    const FoundFile& ini = read.ini;
    // Stays in force to the end of the function. The inner About objects below override it for
    // single settings and buttons, and it applies again when they end.
    const Report::About file(report, Subject::Kind::File, "install.ini");
    if (ini.status == FoundFile::Missing) {
        report.Error(
            "install.ini is missing: the menu would ask the player to retry, ignore or abort");
    } else if (ini.status == FoundFile::Damaged) {
        report.Error("install.ini: damaged archive " + ini.from + " (" + ini.problem +
                     "): the menu shows its damaged-data error and ends");
    } else {
        report.Heading("settings: install.ini (" + ini.from + ")");
        // Read by the menu's own rules: a blank before '=' belongs to the key.
        ini::VisitKeyLines(ini.bytes.data(), ini.bytes.size(), "install", ini::Cp932Rules(),
                           [&](const ini::KeyLine& line) {
                               if (!line.key.empty() && line.key.back() == ' ')
                                   report.Error("install.ini key \"" + line.key +
                                                "\": a blank before '=' becomes part of the key, "
                                                "so the menu never finds it");
                               return false;
                           });
    }
    // Read from the install.ini found above, as the menu reads it: not looked up again a key.
    auto value = [&](const char* key) {
        // Stays empty when the file was missing or damaged, so the code below needs no second test
        // of the status and treats the key as not set.
        std::string found;
        if (ini.status == FoundFile::Found)
            ini::FindValue(ini.bytes.data(), ini.bytes.size(), "install", key, ini::Cp932Rules(),
                           found);
        return found;
    };
    using settings::Id;
    using settings::Key;
    read.name = value(Key(Id::Name));
    read.brand = value(Key(Id::Brand));
    read.title = value(Key(Id::Title));
    read.version = value(Key(Id::Version));
    read.install = value(Key(Id::Install));
    read.uninstall = value(Key(Id::Uninstall));
    read.guid = value(Key(Id::Guid));
    // GUID falls back to Brand, and the Uninstall path reported below uses the result. With
    // Brand=Acme and no GUID that path ends in Acme, while the list of keys still shows GUID as
    // "(not set)", because it asks for the value again.
    if (read.guid.empty())
        read.guid = read.brand;
    const std::string &name = read.name, &brand = read.brand, &title = read.title,
                      &version = read.version, &guid = read.guid;
    for (const char* key : {"Name", "Brand", "Title", "Version", "GUID", "install", "uninstall"})
        report.Info(std::string(key) + " = " + (value(key).empty() ? "(not set)" : value(key)));
    report.InfoUtf8("window title, a Japanese player: " + PlayerTitle(title, version, true));
    report.InfoUtf8("window title, any other player: " + PlayerTitle(title, version, false));
    for (const menu::Button& row : menu::kButtons) {
        const Report::About about(report, Subject::Kind::Setting, row.nameSetting);
        // The button's key in capitals is the word used when its setting is empty: "exit" becomes
        // "EXIT".
        const std::string own = core::UpperAscii(row.key);
        const std::string words = value(row.nameSetting);
        report.Info(std::string(row.nameSetting) + " (what a screen reader says): " +
                    (words.empty() ? own + ", the menu's own word" : words));
    }
    report.Info("instance name: " + (name.empty() ? std::string("Installer") : name));
    report.Info("installed while: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                guid);
    report.Info("game command line: HKLM\\SOFTWARE\\" + brand + "\\" + name + ", value execute");
    if (name.empty()) {
        const Report::About about(report, Subject::Kind::Setting, Key(Id::Name));
        report.Warning(
            "Name is not set: every disc without a Name shares the instance name Installer");
    }
    if (brand.empty()) {
        const Report::About about(report, Subject::Kind::Setting, Key(Id::Brand));
        report.Error("Brand is not set: the menu cannot tell whether the game is installed");
    }
    if (title.empty()) {
        const Report::About about(report, Subject::Kind::Setting, Key(Id::Title));
        report.Warning("Title is not set: the window title begins with a blank");
    }

    std::vector<std::string> layoutProblems;
    std::vector<int> layoutButtons;
    // Without a readable file the layout is read from empty text, so the loops below still have
    // one to compare. The two lists are parallel: entry i of layoutButtons is the button that
    // problem i concerns, or a negative number when it concerns none, and that must be tested
    // before it is used as an index into kButtons.
    read.layout = menu::ReadLayout(ini.status == FoundFile::Found ? ini.bytes : "",
                                   ini::Cp932Rules(), &layoutProblems, &layoutButtons);
    const menu::Layout& layout = read.layout;
    for (size_t i = 0; i < layoutProblems.size(); ++i) {
        const Report::About about(
            report, layoutButtons[i] < 0 ? Subject::Kind::None : Subject::Kind::Button,
            layoutButtons[i] < 0 ? "" : menu::kButtons[layoutButtons[i]].key);
        report.Error("install.ini " + layoutProblems[i]);
    }
    for (int b = 0; b < menu::kButtonCount; ++b) {
        const menu::Button& row = menu::kButtons[b];
        const Report::About about(report, Subject::Kind::Button, row.key);
        const std::string own = core::UpperAscii(row.key);
        // Hidden is tested first, so a hidden button's position is not mentioned. A button left
        // where the table puts it gives no finding: with the table at (10, 20), x=10 and y=25 is
        // reported, x=10 and y=20 is not.
        if (layout.hidden[b])
            report.Info("[Layout] " + own + " is hidden: players never see it");
        else if (layout.x[b] != row.x || layout.y[b] != row.y)
            report.Info("[Layout] " + own + " at (" + std::to_string(layout.x[b]) + ", " +
                        std::to_string(layout.y[b]) + ")");
    }

    // Every switch of [install] as its description takes it.
    for (const settings::Setting& s : settings::kSettings) {
        // ValueProblem is asked about switches of [install] only; other settings get an empty
        // text, which counts as no problem here.
        const std::string problem =
            s.section == settings::Section::Install && s.kind == settings::Kind::Switch
                ? settings::ValueProblem(s, value(s.key))
                : "";
        if (!problem.empty()) {
            const Report::About about(report, Subject::Kind::Setting, s.key);
            report.Error("install.ini " + std::string(s.key) + "=" + value(s.key) + ": " + problem +
                         "; the menu reads it as off");
        }
    }
    // These two go back to the caller as plain switches. A value reported above as unreadable does
    // not stop them from being read here.
    read.checkDisc = ini::IsSwitchOn(value(Key(Id::CheckDisc)).c_str());
    read.soundsOn = ini::IsSwitchOn(value(Key(Id::Sounds)).c_str(), nullptr, true);
    return read;
}

} // namespace check

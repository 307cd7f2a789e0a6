#pragma once

// The parts of check, one subject each. check/Check.cpp runs them in the order the report has
// always had; each reports into the Report with the subject its findings are about.

#include "Common.h"
#include "pak/Disc.h"
#include "check/Report.h"
#include "core/LanguagePack.h"
#include "core/MenuLayout.h"
#include "core/RgbPicture.h"

#include <optional>
#include <string>
#include <vector>

namespace check {

// What the settings part read, for the parts after it.
struct SettingsRead {
    FoundFile ini;
    std::string name, brand, title, version, guid, install, uninstall;
    menu::Layout layout;
    bool checkDisc = false;
    bool soundsOn = true;
};

// install.ini, [install] and [Layout] as the menu reads them.
SettingsRead CheckSettings(const Disc& disc, Report& report);
// back.png and the five buttons' pictures, each against its layout; returns the background.
std::optional<picture::RgbPicture> CheckPictures(const Disc& disc, const menu::Layout& layout,
                                                 Report& report);
// A picture as the menu decodes it (report: what is wrong, and what it is; null: quietly).
std::optional<picture::RgbPicture> LoadPicture(const Disc& disc, const std::string& name,
                                               Report* report);
// The publisher's own buttons: their sections, pictures, places and targets.
void CheckExtraButtons(const Disc& disc, const std::string& settings,
                       const std::optional<picture::RgbPicture>& background, Report& report);
// [Words]: its settings, the packed font, each language's words against their buttons.
void CheckWords(const Disc& disc, const std::string& settings, const menu::Layout& layout,
                Report& report);
// The installer and uninstaller, the DirectX files, the programs' signatures, the icon.
void CheckPrograms(const Disc& disc, const fs::path& folder, const SettingsRead& read,
                   Report& report);
// The disc against its install.sha256.
void CheckSumsList(const fs::path& folder, bool checkDisc, const KnownSums* written,
                   Report& report);
// The menu's sounds, the disc's and each language's own.
void CheckSounds(const Disc& disc, bool on, Report& report);
// Each language pack and its pictures.
void CheckLanguages(const Disc& disc, const std::string& title, const std::string& version,
                    Report& report);
// What each archive holds that the menu would trip over.
void CheckArchives(const Disc& disc, Report& report);
// Names Windows or the disc image would read differently, and links (followed to their
// content where the folder is the studio's, whose loose files are links to the source's).
void CheckNames(const fs::path& folder, bool linksAreContent, Report& report);
// What a menu started directly inside the folder would read otherwise.
void CompareWithDirectStart(const Disc& relaunched, Report& report);

// The window title a player sees (UTF-8).
std::string PlayerTitle(const std::string& title932, const std::string& version932, bool japanese,
                        const lang::Pack* pack = nullptr);
// The program's file of a setting such as install= (its first word, or its quoted start).
std::string ProgramOf(const std::string& setting);
std::string Joined(const std::vector<std::string>& items);

} // namespace check

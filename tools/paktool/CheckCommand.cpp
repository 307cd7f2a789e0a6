// check: a disc folder read as the menu will read it.
#include "Common.h"
#include "Disc.h"
#include "graphics/PictureCodec.h"
#include "graphics/RgbPicture.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

namespace {

struct Report {
    int errors = 0;
    int warnings = 0;
    void Error(const std::string& text)
    {
        ++errors;
        std::printf("error: %s\n", Display(text).c_str());
    }
    void Warning(const std::string& text)
    {
        ++warnings;
        std::printf("warning: %s\n", Display(text).c_str());
    }
    void Info(const std::string& text) { std::printf("  %s\n", Display(text).c_str()); }
};

std::string ProgramOf(const std::string& setting)
{
    if (!setting.empty() && setting[0] == '"')
        return setting.substr(1, setting.find('"', 1) - 1);
    return setting.substr(0, setting.find_first_of(" \t"));
}

std::optional<picture::RgbPicture> LoadPicture(const Disc& disc, const std::string& name,
                                               Report* report)
{
    const auto found = disc.Find(name);
    if (!found) {
        if (report)
            report->Error(name + " is missing: neither a file in the folder nor an entry in its archives");
        return std::nullopt;
    }
    if (report && found->entryName != name && found->from != "disk") {
        report->Error(name + " is hidden by the entry " + found->entryName + " of " + found->from +
                      ", which begins with the same name and comes first in the directory");
    }
    try {
        picture::RgbPicture p = picture::DecodePicture(found->bytes);
        if (p.format.empty()) {
            if (report)
                report->Error(name + " (" + found->from + ") is not a PNG, BMP or JFIF JPEG picture the menu can read");
            return std::nullopt;
        }
        if (report)
            report->Info(name + ": " + p.format + " " + std::to_string(p.width) + " x " +
                         std::to_string(p.height) + " (" + found->from + ")");
        return p;
    } catch (const picture::PngError& e) {
        if (report)
            report->Error(name + " is a broken PNG: " + e.text.substr(e.text.find(" : ") + 3));
        return std::nullopt;
    }
}

} // namespace

int Check(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw UsageError("check needs a disc folder");
    if (!fs::is_directory(args[1]))
        throw std::runtime_error(args[1] + " is not a folder");
    Disc disc(args[1]);
    Report report;
    std::printf("checking %s\n", args[1].c_str());
    for (const std::string& error : disc.ArchiveErrors())
        report.Error("damaged archive, the menu would stop at it: " + error);

    const auto ini = disc.Find("install.ini");
    std::string settings;
    if (!ini) {
        report.Error("install.ini is missing: the menu would ask the player to retry, ignore or abort");
    } else {
        settings = ini->bytes;
        std::printf("settings: install.ini (%s)\n", ini->from.c_str());
        std::istringstream lines(settings);
        std::string line;
        int number = 0;
        bool inInstall = false;
        while (std::getline(lines, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '[') {
                std::string name = line.substr(1, line.find(']') - 1);
                std::transform(name.begin(), name.end(), name.begin(), ::tolower);
                inInstall = name == "install";
                continue;
            }
            const size_t equals = line.find('=');
            if (inInstall && equals != std::string::npos && equals > 0 &&
                (line[equals - 1] == ' ')) {
                report.Error("install.ini line " + std::to_string(number) + " \"" + line +
                             "\": a blank before '=' becomes part of the key, so the menu never finds it");
            }
        }
    }
    auto value = [&](const char* key) { return FindIniValue(settings, "install", key).value_or(""); };
    const std::string name = value("Name"), brand = value("Brand"), title = value("Title"),
                      version = value("Version"), install = value("install"),
                      uninstall = value("uninstall");
    std::string guid = value("GUID");
    if (guid.empty())
        guid = brand;
    for (const char* key : {"Name", "Brand", "Title", "Version", "GUID", "install", "uninstall"})
        report.Info(std::string(key) + " = " + (value(key).empty() ? "(not set)" : value(key)));
    // The suffix is the menu's own text, in code page 932 like the settings.
    const std::string suffix = "\x20\x83\x43\x83\x93\x83\x58\x83\x67\x81\x5B\x83\x89\x81\x5B";
    report.Info("window title: " + title + suffix + (version.empty() ? "" : " (Ver." + version + ")"));
    report.Info("instance name: " + (name.empty() ? std::string("Installer") : name));
    report.Info("installed while: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + guid);
    report.Info("game command line: HKLM\\SOFTWARE\\" + brand + "\\" + name + ", value execute");
    if (name.empty())
        report.Warning("Name is not set: every disc without a Name shares the instance name Installer");
    if (brand.empty())
        report.Error("Brand is not set: the menu cannot tell whether the game is installed");
    if (title.empty())
        report.Warning("Title is not set: the window title begins with a blank");

    std::printf("pictures:\n");
    const auto background = LoadPicture(disc, "back.png", &report);
    for (const ButtonRow& row : kButtons) {
        std::optional<picture::RgbPicture> first;
        for (int n = 1; n <= 3; ++n) {
            const std::string file = std::string(row.prefix) + "_0" + std::to_string(n) + ".png";
            const auto p = LoadPicture(disc, file, &report);
            if (!p)
                continue;
            if (n == 1) {
                first = p;
                if (background && (row.x + p->width > background->width ||
                                   row.y + p->height > background->height)) {
                    report.Error(file + " at (" + std::to_string(row.x) + ", " + std::to_string(row.y) +
                                 ") reaches outside the " + std::to_string(background->width) + " x " +
                                 std::to_string(background->height) + " background");
                }
            } else if (first && (p->width != first->width || p->height != first->height)) {
                report.Warning(file + " is not the size of " + row.prefix +
                               "_01.png: the button keeps the first picture's size and shows only part of it");
            }
        }
    }

    std::printf("programs and DirectX files:\n");
    for (const auto& [key, setting] : {std::pair<std::string, std::string>{"install", install},
                                       {"uninstall", uninstall}}) {
        if (setting.empty()) {
            report.Error("the setting " + key + " is not set");
        } else if (!disc.Exists(ProgramOf(setting))) {
            report.Error("the " + key + "er " + ProgramOf(setting) + " named by the setting " + key +
                         " is not in the folder");
        } else {
            report.Info(key + ": " + ProgramOf(setting) + " present");
        }
    }
    for (const char* file : {"DSETUP.dll", "dsetup32.dll"}) {
        if (!disc.Exists(file))
            report.Warning(std::string(file) + " is missing: the DIRECTX button will say the setup files are missing");
    }
    if (!disc.Exists("directX"))
        report.Warning("the folder directX is missing: DirectX setup will look for it on the CD-ROM drives");
    if (!disc.Exists("install.exe"))
        report.Warning("install.exe is not in the folder");

    std::printf("%d error(s), %d warning(s)\n", report.errors, report.warnings);
    return report.errors ? 1 : 0;
}


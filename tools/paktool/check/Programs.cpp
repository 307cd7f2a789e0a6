// check: the installer and uninstaller, the DirectX files, the programs' signatures and the
// disc's icon.
#include "check/Parts.h"

#include "core/Collection.h"

#include "sign/Sign.h"
#include "core/ByteOrder.h"
#include "core/IniText.h"

#include <algorithm>

namespace check {

namespace {

// What Windows will say of each program on the disc: signed (by whom, time-stamped or not),
// unsigned, or signed but changed since.
void CheckSignatures(const Disc& disc, const std::vector<std::string>& programs, Report& report)
{
    std::vector<std::string> seen;
    for (const std::string& program : programs) {
        const auto path = disc.LooseFileAt(program);
        // A program is inspected once however its name is spelled, since DSETUP.dll and dsetup.dll
        // are one file to Windows. An empty name comes from a setting that is not set, and a name
        // without a loose file gives no path to inspect; CheckPrograms may put both in the list,
        // and they are dropped here.
        if (program.empty() || !path ||
            std::find(seen.begin(), seen.end(), LowerAscii(program)) != seen.end())
            continue;
        seen.push_back(LowerAscii(program));
        // install.exe and its signature are paktool disc's; the rest are the publisher's.
        const Report::About about(report,
                                  LowerAscii(program) == "install.exe" ? Subject::Kind::Made
                                                                       : Subject::Kind::File,
                                  program);
        const Signature s = InspectSignature(*path);
        switch (s.state) {
        case Signature::State::NotPe:
            break;
        case Signature::State::Unsigned:
            report.Warning(program + " is unsigned: Windows names no publisher for it "
                                     "(SmartScreen: \"unknown publisher\"), and Smart App "
                                     "Control on a new Windows 11 blocks it (paktool sign)");
            break;
        case Signature::State::Matches:
            report.Info(program + ": signed by " + (s.subject.empty() ? "?" : s.subject) +
                        (s.timestamped ? ", time-stamped"
                                       : ", no time stamp (it stops counting when the "
                                         "certificate expires)"));
            break;
        case Signature::State::Broken:
            report.Error(program + " was changed after it was signed: its signature no longer "
                                   "matches, and Windows treats it as damaged or unsigned");
            break;
        // Kept apart from Broken: a signature is there and only the comparison could not be made,
        // so this is information and no error.
        case Signature::State::CannotTell:
            report.Info(program + " is signed; without osslsigncode paktool cannot tell whether "
                                  "the signature still matches");
            break;
        case Signature::State::Unreadable:
            report.Error(program + ": " + s.problem);
            break;
        }
    }
}

// The disc's own icon (icon.ico, which autorun.inf names): a real ICO with the sizes
// Explorer shows.
void CheckIcon(const fs::path& folder, Report& report)
{
    const fs::path path = folder / "icon.ico";
    // The icon is optional: a folder without one gives no finding.
    if (!fs::is_regular_file(path))
        return;
    const Report::About about(report, Subject::Kind::File, "icon.ico");
    const std::string bytes = ReadFile(path);
    const auto u16 = [&](size_t at) {
        return core::LoadU16(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
    };
    // The order of the tests matters, because u16 does not check its position: the length is
    // tested before the header is read. The header is 6 bytes (zero, type 1, number of images) and
    // 16 bytes follow for each image, so an icon with 3 images needs at least 6 + 48 = 54 bytes.
    // That also keeps the loop below inside the file.
    if (bytes.size() < 6 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0 ||
        bytes.size() < 6 + 16 * static_cast<size_t>(u16(4))) {
        report.Error("icon.ico is no icon file: Explorer shows the disc without its icon");
        return;
    }
    std::vector<int> sizes;
    for (unsigned n = 0; n < u16(4); ++n) {
        const unsigned char width = static_cast<unsigned char>(bytes[6 + 16 * n]);
        // The width is one byte, which cannot hold 256; the ICO format writes 0 for it.
        sizes.push_back(width == 0 ? 256 : width);
    }
    std::string missing;
    for (const int wanted : {16, 32, 48}) {
        if (std::find(sizes.begin(), sizes.end(), wanted) == sizes.end())
            missing += (missing.empty() ? "" : ", ") + std::to_string(wanted);
    }
    if (!missing.empty())
        report.Warning("icon.ico lacks the sizes " + missing +
                       " that Explorer shows: Windows scales another, blurred");
    else
        report.Info("icon.ico: the disc's icon, " + std::to_string(sizes.size()) + " size(s)");
}

// What Linux desktops show the disc as: the file paktool disc writes, byte for byte.
void CheckVolumeInfo(const fs::path& folder, const std::string& title, Report& report)
{
    const fs::path path = folder / kVolumeInfoName;
    const std::string wanted = VolumeInfoText(title);
    std::error_code error;
    // symlink_status looks at the name itself and not at a link's target, so a link that leads
    // nowhere counts as present and its failure shows when it is read. The error code form keeps a
    // missing file from throwing.
    if (!fs::exists(fs::symlink_status(path, error))) {
        // Without a Title there is no text to write, so the missing file is what is expected and
        // nothing is said.
        if (!wanted.empty())
            report.Info(std::string("no ") + kVolumeInfoName +
                        ": Linux desktops show the disc by its volume label (paktool disc "
                        "writes it)");
        return;
    }
    const Report::About about(report, Subject::Kind::Made, kVolumeInfoName);
    std::string bytes;
    try {
        // An exception while reading becomes a finding, so the rest of the check goes on.
        bytes = ReadFile(path, 4096);
    } catch (const std::exception& e) {
        report.Error(e.what());
        return;
    }
    // The second test matters when both are empty: an empty file and no Title are equal, yet the
    // file should not be there, and that case belongs to the warning.
    if (bytes == wanted && !wanted.empty())
        report.InfoUtf8(std::string(kVolumeInfoName) + ": Linux desktops show the disc as " +
                        core::Cp932ToUtf8(title).value_or(""));
    else
        report.Warning(std::string(kVolumeInfoName) +
                       (wanted.empty() ? " is there but install.ini has no Title"
                                       : " does not name the product's Title as paktool disc "
                                         "writes it: Linux desktops show another name") +
                       " (paktool disc writes it again)");
}

} // namespace

std::string ProgramOf(const std::string& setting)
{
    // For "my setup.exe" /s the closing quote is at 13, so 12 characters from position 1 are
    // taken: my setup.exe. If the closing quote is missing, the count becomes huge and the rest of
    // the setting is taken.
    if (!setting.empty() && setting[0] == '"')
        return setting.substr(1, setting.find('"', 1) - 1);
    // setup.exe /s gives setup.exe. With no blank the whole setting is the name, and an empty
    // setting gives an empty name.
    return setting.substr(0, setting.find_first_of(" \t"));
}

void CheckPrograms(const Disc& disc, const fs::path& folder, const SettingsRead& read,
                   Report& report)
{
    report.Heading("programs and DirectX files:");
    for (const auto& [key, setting] : {std::pair<std::string, std::string>{"install", read.install},
                                       {"uninstall", read.uninstall}}) {
        const Report::About about(report, Subject::Kind::Setting, key);
        if (setting.empty()) {
            report.Error("the setting " + key + " is not set");
        } else if (!disc.Exists(ProgramOf(setting))) {
            // The key with "er" added makes the word: installer, uninstaller.
            report.Error("the " + key + "er " + ProgramOf(setting) + " named by the setting " +
                         key + " is not in the folder");
        } else {
            report.Info(key + ": " + ProgramOf(setting) + " present");
        }
        // The menu reads \n and \t in these two as a line break and a tab, as it always has.
        std::string raw;
        // The value is read a second time with its escapes left alone and compared with the one
        // the menu uses; a difference shows that an escape was replaced. install=bin\new.exe
        // becomes bin, a line break and ew.exe, while raw still holds the backslash and the n.
        if (read.ini.status == FoundFile::Found &&
            ini::FindValue(read.ini.bytes.data(), read.ini.bytes.size(), "install", key.c_str(),
                           ini::Cp932Rules(), raw, ini::Escapes::Raw) &&
            raw != setting) {
            std::string shown;
            // The two characters are spelled out, or they would break up the report's own line:
            // the example above is shown as bin<line break>ew.exe.
            for (const char c : setting)
                shown += c == '\n'   ? std::string("<line break>")
                         : c == '\t' ? std::string("<tab>")
                                     : std::string(1, c);
            report.Warning("the setting " + key + "=" + raw +
                           " holds \\n or \\t, which the menu reads as a line break or a tab: it "
                           "runs \"" +
                           shown + "\"");
        }
    }
    // The hidden flags count from the first button, so the button's number is taken relative to
    // kGameStart. With the DIRECTX button hidden, its missing files are not reported.
    const bool directX = !read.layout.hidden[menu::kDirectX - menu::kGameStart];
    {
        const Report::About about(report, Subject::Kind::Button, "directx");
        for (const char* file : {"DSETUP.dll", "dsetup32.dll"}) {
            if (directX && !disc.Exists(file))
                report.Warning(
                    std::string(file) +
                    " is missing: the DIRECTX button will say the setup files are missing");
        }
        if (directX && !disc.Exists("directX"))
            report.Warning("the folder directX is missing: DirectX setup will look for it on the "
                           "CD-ROM drives");
    }
    if (!disc.Exists("install.exe")) {
        const Report::About about(report, Subject::Kind::Made, "install.exe");
        report.Warning("install.exe is not in the folder");
    }
    // A collection's other products and the runtimes run before an installer.
    std::vector<std::string> programs = {"install.exe", ProgramOf(read.install),
                                         ProgramOf(read.uninstall), "DSETUP.dll", "dsetup32.dll"};
    // With install.ini missing or damaged, both readers get an empty text instead of bytes that
    // cannot be relied on.
    const std::string settings = read.ini.status == FoundFile::Found ? read.ini.bytes : "";
    std::vector<std::string> problems;
    const auto products = collection::ReadProducts(settings, ini::Cp932Rules(), &problems);
    const auto runtimes = collection::ReadPrerequisites(settings, ini::Cp932Rules(), &problems);
    for (const std::string& problem : problems)
        report.Error(problem);
    for (const collection::Product& p : products) {
        const std::string section = "[Product" + std::to_string(p.number) + "] ";
        for (const auto& [key, setting] :
             {std::pair<const char*, std::string>{"install", p.install},
              {"uninstall", p.uninstall}}) {
            // A key left out is a warning, because the menu answers it with a message at the
            // button; a program that is named but absent is an error. Only a program that was
            // found goes on to the signatures.
            if (setting.empty())
                report.Warning(section + "has no " + key + "=: its " + key +
                               " button says its program cannot be found");
            else if (!disc.LooseFileAt(ProgramOf(setting)))
                report.Error(section + ProgramOf(setting) + " (" + key + "=) is not on the disc");
            else
                programs.push_back(ProgramOf(setting));
        }
        report.Info(section +
                    "installed while: HKLM (or HKCU)\\SOFTWARE\\Microsoft\\Windows\\"
                    "CurrentVersion\\Uninstall\\" +
                    p.UninstallKey());
        for (const int n : p.prerequisites) {
            // Runtimes are matched by the number in their section name, not by their place in the
            // list: with [Prerequisite1] and [Prerequisite3] described, a product that names 2
            // gets the error. A runtime whose program is absent still counts as described; the
            // next loop reports it.
            if (std::none_of(runtimes.begin(), runtimes.end(),
                             [&](const collection::Prerequisite& r) { return r.number == n; }))
                report.Error(section + "Prerequisites= names [Prerequisite" + std::to_string(n) +
                             "], which the disc does not describe");
        }
    }
    for (const collection::Prerequisite& r : runtimes) {
        const std::string program = ProgramOf(r.run);
        if (!disc.LooseFileAt(program)) {
            report.Error("[Prerequisite" + std::to_string(r.number) + "] " + program +
                         " is not on the disc: the player would be asked whether to go on "
                         "without it");
            continue;
        }
        programs.push_back(program);
        report.Info("[Prerequisite" + std::to_string(r.number) + "] runs " + program +
                    (r.hasUnless ? " unless its condition holds" : " before every installer"));
    }
    // This must come after both loops, since they complete the list of programs.
    CheckSignatures(disc, programs, report);
    CheckIcon(folder, report);
    CheckVolumeInfo(folder, read.title, report);
}

} // namespace check

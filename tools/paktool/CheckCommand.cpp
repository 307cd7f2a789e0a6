// check: a disc folder read as the menu will read it.
#include "Arguments.h"
#include "Common.h"
#include "Sign.h"
#include "Sums.h"
#include "core/SumsList.h"

#include "core/ByteOrder.h"
#include "core/FileLookup.h"
#include "core/TextFormat.h"
#include "Disc.h"
#include "Tree.h"
#include "core/ExtraButtons.h"
#include "core/IniText.h"
#include "core/WavSound.h"
#include "core/LanguagePack.h"
#include "core/PlayerTexts.h"
#include "core/MenuLayout.h"
#include "core/RgbPicture.h"
#include "core/Settings.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>

namespace {

// Prints findings as they are made, so the output follows the order of the checks, and counts
// errors and warnings; CheckFolder takes its last line and its result from the two counts. The
// methods with Utf8 in their names take text that is UTF-8 already and go through DisplayUtf8
// instead of Display, so the caller must know which encoding it holds.
struct Report {
    int errors = 0;
    int warnings = 0;
    // Where the disc's pictures come from, when paktool disc checks what it made: a missing
    // one is named as the publisher's file.
    std::string picturesFrom;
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
    // Not counted, so it cannot fail the check even with --strict.
    void Info(const std::string& text) { std::printf("  %s\n", Display(text).c_str()); }
    void ErrorUtf8(const std::string& text)
    {
        ++errors;
        std::printf("error: %s\n", DisplayUtf8(text).c_str());
    }
    void InfoUtf8(const std::string& text) { std::printf("  %s\n", DisplayUtf8(text).c_str()); }
    // Texts of language packs are UTF-8 already.
    void WarningUtf8(const std::string& text)
    {
        ++warnings;
        std::printf("warning: %s\n", DisplayUtf8(text).c_str());
    }
};

// The ANSI code page a Windows 98 or Me of the language shows its texts in.
unsigned AnsiCodePageOf(const std::string& tag)
{
    // The language is the part before the first '-', so pt-BR gives pt. A tag without '-' is taken
    // whole, because find then returns npos and substr runs to the end.
    const std::string language = tag.substr(0, tag.find('-'));
    const struct {
        const char* language;
        unsigned codePage;
    } pages[] = {{"ja", 932},  {"ko", 949},  {"ru", 1251}, {"uk", 1251}, {"bg", 1251},
                 {"be", 1251}, {"sr", 1251}, {"el", 1253}, {"tr", 1254}, {"he", 1255},
                 {"ar", 1256}, {"fa", 1256}, {"lt", 1257}, {"lv", 1257}, {"et", 1257},
                 {"vi", 1258}, {"th", 874},  {"pl", 1250}, {"cs", 1250}, {"sk", 1250},
                 {"hu", 1250}, {"ro", 1250}, {"hr", 1250}, {"sl", 1250}};
    // Chinese is the one language here that the region decides: zh-TW gives 950, zh-CN or a bare
    // zh gives 936. It is settled before the table, which has no zh row and would let it fall
    // through to 1252.
    if (language == "zh")
        return tag == "zh-TW" || tag == "zh-HK" || tag == "zh-MO" ? 950 : 936;
    for (const auto& page : pages) {
        if (language == page.language)
            return page.codePage;
    }
    // Languages without a row, such as de, fr or en, get the Western European code page.
    return 1252;
}

// Puts the comma before an item once the text has content, so a, b and c give "a, b, c" with
// nothing to trim at the end. An empty list gives an empty text.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The program named by a command line setting, without its arguments and quotes, in the form the
// lookups on the disc need. An empty setting gives an empty name.
std::string ProgramOf(const std::string& setting)
{
    // For "a b.exe" /x the closing quote is at index 8, so 7 characters are taken from index 1: a
    // b.exe. Without a closing quote, npos - 1 as the length takes the whole rest.
    if (!setting.empty() && setting[0] == '"')
        return setting.substr(1, setting.find('"', 1) - 1);
    // Unquoted, the name ends at the first blank or tab: setup.exe /s gives setup.exe. A path that
    // holds blanks therefore needs the quotes.
    return setting.substr(0, setting.find_first_of(" \t"));
}

// Looks a picture up as the menu would and decodes it, or returns nothing when it is missing,
// damaged or of an unreadable kind. The report may be null: the result is the same then, but
// nothing is printed or counted, so every use of it here is guarded.
std::optional<picture::RgbPicture> LoadPicture(const Disc& disc, const std::string& name,
                                               Report* report)
{
    const FoundFile found = disc.Find(name);
    if (found.status == FoundFile::Damaged) {
        if (report)
            report->Error(name + ": damaged archive " + found.from + " (" + found.problem +
                          "): the menu stops with its damaged-data error");
        return std::nullopt;
    }
    // When picturesFrom is set, the disc was just made from a publisher's folder, and the message
    // names the file to add there; otherwise it says where the menu looked on the disc.
    if (found.status == FoundFile::Missing) {
        if (report)
            report->Error(name + (report->picturesFrom.empty()
                                      ? " is missing: neither a file in the folder nor an entry "
                                        "in its archives"
                                      : " is missing: add " + report->picturesFrom + "/" + name));
        return std::nullopt;
    }
    // Archive entries are matched by the beginning of their names, so the lookup can land on
    // another entry than the one asked for. That is an error, yet decoding goes on with the bytes
    // found, since these are what the menu gets. Loose files are exempt.
    if (report && found.entryName != name && found.from != "disk") {
        report->Error(name + " is hidden by the entry " + found.entryName + " of " + found.from +
                      ", which begins with the same name and comes first in the directory");
    }
    try {
        picture::RgbPicture p = picture::DecodePicture(found.bytes);
        // An empty format means the bytes were not recognised as a picture; a recognised picture
        // with broken content arrives as DamagedPicture below.
        if (p.format.empty()) {
            if (report)
                report->Error(name + " (" + found.from +
                              ") is not a PNG, BMP or JFIF JPEG picture the menu can read");
            return std::nullopt;
        }
        // A picture that is not decoded here (drawn is false) still has its width and height and
        // is returned, so the callers' size and position checks cover it too.
        if (report)
            report->Info(name + ": " + p.format + " " + std::to_string(p.width) + " x " +
                         std::to_string(p.height) + " (" + found.from + ")" +
                         (p.drawn ? "" : ", drawn by Windows as it is; preview leaves it out"));
        return p;
    } catch (const picture::DamagedPicture& e) {
        // Keeps what follows the first " : " and drops the last character. With "a : bcd!" the
        // separator is at 1 and the size is 8, so 3 characters are taken from index 4: "bcd".
        if (report)
            report->Error(
                name + " is a damaged picture, the menu stops with: " +
                e.text.substr(e.text.find(" : ") + 3, e.text.size() - e.text.find(" : ") - 4));
        return std::nullopt;
    }
}

// What each archive holds that the menu would trip over.
void CheckArchives(const Disc& disc, Report& report)
{
    for (const std::string& path : disc.ArchivePaths()) {
        const std::string name = fs::path(path).filename().string();
        // Tested before the listing is read, because the menu does not open such an archive: its
        // entries, good or damaged, do not matter to it.
        if (TooLargeForTheMenu(path)) {
            report.Error(name + " is 2 GiB or more: the menu passes over it and finds none of "
                                "its files there");
            continue;
        }
        try {
            const ArchiveListing listing = ReadListing(path);
            if (!listing.searched) {
                report.Warning(name + " holds nothing the menu reads: " + WhyNotSearched(listing));
                continue;
            }
            // Only a warning, because the entries before the break still serve: with 20 stated and
            // 12 listed, the 12 are read below like those of a whole archive.
            if (listing.entries.size() < listing.header.entryCount)
                report.Warning(name + ": the directory ends after " +
                               std::to_string(listing.entries.size()) + " of the " +
                               std::to_string(listing.header.entryCount) +
                               " entries it states; the menu reads no further");
            // Reads the data of the listed entries, since damage inside an entry does not show in
            // the directory. Each entry has its own try, so one damaged entry does not keep the
            // following ones from being checked.
            ArchiveReader reader(path);
            for (const pak::Entry& entry : listing.entries) {
                try {
                    reader.Read(entry);
                } catch (const pak::Damaged& e) {
                    report.Error("damaged archive " + name + ": " + e.what() +
                                 "; the menu stops with its damaged-data error when it reaches it");
                }
            }
        } catch (const pak::Damaged& e) {
            // Reached when the listing or the opening of the archive fails, not a single entry.
            // Damage is an error because the menu stops on it; the other failures below are
            // warnings because the menu skips the file.
            report.Error("damaged archive " + name + ": " + e.what() +
                         "; every lookup that reaches it stops with the damaged-data error");
        } catch (const std::runtime_error& e) {
            report.Warning(std::string(e.what()) + ": the menu skips it");
        }
    }
}

// Names Windows or the disc image would read differently, and links, which a disc holds none
// of.
void CheckNames(const fs::path& folder, Report& report)
{
    TreeOptions walk;
    walk.refuseLinks = true;
    std::vector<std::string> problems;
    walk.problems = &problems; // every link and unreadable name, not only the first
    try {
        for (const std::string& problem : NameProblems(WalkTree(folder, walk)))
            report.Error(problem);
    } catch (const std::runtime_error& e) {
        report.Error(e.what());
    }
    // Stands outside the try so that what the walk had gathered is still reported when it ends
    // with an exception.
    for (const std::string& problem : problems)
        report.Error(problem);
}

// The player's menu reads the disc after its relaunch, from the copied files alone; a menu
// started directly inside the folder also sees its loose files and other archives.
void CompareWithDirectStart(const Disc& relaunched, Report& report)
{
    // The same folder under the other view: both objects answer the same lookups, and whatever
    // differs between them depends on how the menu was started.
    const Disc direct(relaunched.Folder(), Disc::View::Direct);
    for (const std::string& path : direct.ArchivePaths()) {
        // Information only, unlike the error for the same size in CheckArchives: here the large
        // archive is taken to be the game's own data. install.pak is left out because that
        // description does not fit it.
        if (TooLargeForTheMenu(path) && fs::path(path).filename() != "install.pak")
            report.Info(fs::path(path).filename().string() +
                        " is 2 GiB or more: a menu started directly inside the folder passes "
                        "over it (a game's own data, never the menu's archive)");
    }
    // Puts a lookup's outcome into words for the warning below. The source "disk" stands for a
    // loose file; other sources are archive names and are shown as they are.
    const auto where = [](const FoundFile& f) {
        return f.status == FoundFile::Missing   ? std::string("nowhere")
               : f.status == FoundFile::Damaged ? "a damaged " + f.from
               : f.from == "disk"               ? std::string("the loose file")
                                                : f.from;
    };
    for (const std::string& name : MenuFileNames()) {
        const FoundFile a = relaunched.Find(name), b = direct.Find(name);
        // The bytes are compared as well as the source, so two files of the same origin but
        // different content also count as a difference. A file missing in both views is no
        // difference and stays unmentioned here.
        if (a.status != b.status || a.from != b.from || a.bytes != b.bytes)
            report.Warning(
                name + ": the menu reads it from " + where(a) +
                " (only install.exe, install.pak and the DirectX libraries are copied for "
                "it); started directly inside the folder it would read it from " +
                where(b));
    }
}

// A picture's 2x form (back@2x.png), where the disc has one, is twice its size.
void CheckLargerPicture(const Disc& disc, const std::string& name, Report& report)
{
    // The 2x form is optional, so its absence is passed over in silence.
    const std::string larger = menu::LargerPicture(name);
    const FoundFile found = disc.Find(larger);
    // A lookup may return an entry whose name only begins with the one asked for. Equal length
    // rules that out; a longer name is treated as no 2x form at all.
    if (found.status != FoundFile::Found || found.entryName.size() != larger.size())
        return;
    const auto big = DecodeFromDisc(disc, larger);
    const auto normal = DecodeFromDisc(disc, name);
    if (!big) {
        report.Error(larger + " cannot be drawn");
    } else if (normal && (big->width != 2 * normal->width || big->height != 2 * normal->height)) {
        // Both sides must be exactly double: for a normal picture of 100 x 40, 200 x 80 passes and
        // 200 x 79 is warned about. Without a readable normal picture there is nothing to compare,
        // and the form is just listed.
        report.Warning(larger + " is " + std::to_string(big->width) + " x " +
                       std::to_string(big->height) + ", not twice " + name + " (" +
                       std::to_string(normal->width) + " x " + std::to_string(normal->height) +
                       "): scaled screens show it at another size than the normal one");
    } else {
        report.Info(larger + ": the 2x form, for scaled screens");
    }
}

// The publisher's own buttons: their sections, pictures, places and targets.
void CheckExtraButtons(const Disc& disc, const std::string& settings,
                       const std::optional<picture::RgbPicture>& background, Report& report)
{
    std::vector<std::string> problems;
    // Fills problems with what is wrong in the sections themselves; these are reported first, and
    // the loop below then looks at what the returned buttons need from the disc.
    const std::vector<extra::Button> buttons =
        extra::ReadButtons(settings, ini::Cp932Rules(), &problems);
    std::printf("the publisher's buttons: %zu\n", buttons.size());
    for (const std::string& problem : problems)
        report.Error("install.ini " + problem);
    for (const extra::Button& button : buttons) {
        const std::string section = "[Button" + std::to_string(button.number) + "] ";
        std::optional<picture::RgbPicture> first;
        // The first picture sets the size for the other two, so it must be loaded first. If it
        // cannot be loaded, first stays empty and the sizes of the others are not compared.
        for (int state = 1; state <= 3; ++state) {
            const auto p = LoadPicture(disc, button.Picture(state), &report);
            if (!p)
                continue;
            if (state == 1) {
                first = p;
                // Touching the edge is allowed: on a 640 wide background, a 150 wide picture fits
                // at x 490 (640) but not at 500 (650). Without a readable background the test is
                // left out, as there is nothing to measure against.
                if (background && (button.x + p->width > background->width ||
                                   button.y + p->height > background->height))
                    report.Error(section + button.Picture(1) + " at (" + std::to_string(button.x) +
                                 ", " + std::to_string(button.y) + ") reaches outside the " +
                                 std::to_string(background->width) + " x " +
                                 std::to_string(background->height) + " background");
            } else if (first && (p->width != first->width || p->height != first->height)) {
                report.Warning(section + button.Picture(state) + " is not the size of " +
                               button.Picture(1));
            }
        }
        if (button.name.empty())
            report.Info(section + "has no Name: screen readers and high contrast say \"" +
                        button.pictures + "\"");
        if (!extra::TargetProblem(button, core::IsCp932LeadByte).empty())
            continue; // said with the sections' problems
        // A web target is not a file on the disc, so it must be dealt with before the lookup
        // below.
        if (button.action == extra::Action::Web) {
            report.Info(section + "opens " + button.target);
            continue;
        }
        // Looks among loose files, not archive entries, because the target is something to be
        // started or opened from the disc.
        const auto found = disc.LooseFileAt(button.target);
        const bool folder = button.action == extra::Action::Folder;
        const bool run = button.action == extra::Action::Run;
        // Indexed by the numeric value of button.shown, so the order of these texts must follow
        // the order of that enumeration.
        const char* const shown[] = {"", ", shown only while the game is installed",
                                     ", shown only while the game is not installed"};
        // Being there is not enough, the kind must fit too: a folder button needs a directory, and
        // a program or document button must not point at one.
        if (!found || fs::is_directory(*found) != folder)
            report.Error(section +
                         (folder ? "the folder "
                          : run  ? "the program "
                                 : "the document ") +
                         button.target +
                         (run ? " is not on the disc: the button would say the program could not "
                                "be started"
                              : " is not on the disc: the button would say it cannot be found"));
        else
            report.Info(section + (run ? "runs " : "opens ") + button.target + " on the disc" +
                        (run ? " and waits for it, the menu hidden" : "") +
                        shown[static_cast<int>(button.shown)]);
    }
}

// The known key a misspelt one most likely means: the same letters in another case, or at
// most two letters apart; "" for none.
std::string LikelyKey(const std::string& key, const std::vector<std::string>& known)
{
    const std::string folded = core::LowerAscii(key);
    std::string best;
    // Starting at 3 lets only distances 0 to 2 through the strict comparison below. That
    // comparison also keeps the earlier key when two are equally near.
    size_t bestDistance = 3;
    for (const std::string& candidate : known) {
        const std::string other = core::LowerAscii(candidate);
        // Levenshtein distance, one row at a time.
        std::vector<size_t> row(other.size() + 1);
        for (size_t j = 0; j <= other.size(); ++j)
            row[j] = j;
        for (size_t i = 1; i <= folded.size(); ++i) {
            // Before each pass row[j] is the distance from the first i - 1 letters of the key to
            // the first j of the candidate. diagonal keeps the value at j - 1 from that previous
            // row, which the pass has overwritten by the time it is needed.
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= other.size(); ++j) {
                const size_t above = row[j];
                // The cheapest of dropping a letter, adding one, and replacing or keeping one. For
                // "Titel" against "Title", both folded to lower case, two letters are replaced, so
                // the distance is 2 and Title is suggested.
                row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                                   diagonal + (folded[i - 1] == other[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        if (row[other.size()] < bestDistance) {
            bestDistance = row[other.size()];
            best = candidate;
        }
    }
    return best;
}

// What Windows will say of each program on the disc: signed (by whom, time-stamped or not),
// unsigned, or signed but changed since.
void CheckSignatures(const Disc& disc, const std::vector<std::string>& programs, Report& report)
{
    std::vector<std::string> seen;
    for (const std::string& program : programs) {
        const auto path = disc.LooseFileAt(program);
        // Skips a setting that names nothing and a file that is not there, which CheckFolder
        // reports itself. Names are compared in lower case, so a program that serves as both
        // installer and uninstaller is judged once.
        if (program.empty() || !path ||
            std::find(seen.begin(), seen.end(), LowerAscii(program)) != seen.end())
            continue;
        seen.push_back(LowerAscii(program));
        const Signature s = InspectSignature(*path);
        switch (s.state) {
        // Signatures of this kind belong to PE files; a target that is something else gets no
        // remark.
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
        // Information and not a warning, because the missing tool says something about this
        // computer and nothing about the disc.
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
    // The icon is optional, so a disc without one gets no message.
    if (!fs::is_regular_file(path))
        return;
    const std::string bytes = ReadFile(path);
    const auto u16 = [&](size_t at) {
        return core::LoadU16(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
    };
    // An ICO begins with a 6-byte header: a zero word, the type 1 and the number of images,
    // followed by 16 bytes for each image. Three images need at least 6 + 48 = 54 bytes. The
    // length test must come first, since the words after it are read straight from the buffer, and
    // the loop below relies on the last one.
    if (bytes.size() < 6 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0 ||
        bytes.size() < 6 + 16 * static_cast<size_t>(u16(4))) {
        report.Error("icon.ico is no icon file: Explorer shows the disc without its icon");
        return;
    }
    std::vector<int> sizes;
    for (unsigned n = 0; n < u16(4); ++n) {
        const unsigned char width = static_cast<unsigned char>(bytes[6 + 16 * n]);
        // The width is a single byte, so the format writes 256 as 0.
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

// The window title a player sees (UTF-8): the settings' title and version in the program's
// own words (Japanese for a Japanese player, else English), or in a pack's where it has them.
std::string PlayerTitle(const std::string& title932, const std::string& version932, bool japanese,
                        const lang::Pack* pack = nullptr)
{
    const auto own = [&](texts::Text id) {
        return std::string(japanese ? texts::Entry(id).japanese : texts::Entry(id).english);
    };
    // Text that does not convert from code page 932 is used with its bytes unchanged, so a title
    // is shown even then.
    std::string title = core::Cp932ToUtf8(title932).value_or(title932),
                titleFormat = own(texts::Text::TitleFormat),
                versionFormat = own(texts::Text::VersionFormat);
    if (pack) {
        // An empty Title in the pack does not replace the disc's own title. The version has no
        // counterpart in the pack and comes from the settings in each case.
        if (const std::string* t = pack->Find("Title"); t && !t->empty())
            title = *t;
        for (auto [key, format] :
             {std::pair<const char*, std::string*>{"TitleFormat", &titleFormat},
              {"VersionFormat", &versionFormat}}) {
            const std::string* value = pack->Find(key);
            // The format is filled in with the program's arguments, so a pack's wording is
            // accepted only if it takes the same conversions; otherwise the program's own format
            // stays. CheckLanguages warns about such a key separately.
            if (value && lang::SameConversions(lang::FormatOriginal(key), *value))
                *format = *value;
        }
    }
    return texts::WindowTitle(title, core::Cp932ToUtf8(version932).value_or(version932),
                              titleFormat, versionFormat);
}

// Each language pack as the menu will take it, against the program's own texts and the
// disc's default pictures.
// The menu's sounds, the disc's and each language's own: each with its format and length, or
// why the menu would stay silent.
void CheckSounds(const Disc& disc, bool on, Report& report)
{
    std::vector<std::string> names;
    // Each sound is followed by its language variants, which are looked up under the language's
    // entry name, so the report groups them by sound.
    for (const char* name : {sound::kHoverSound, sound::kClickSound}) {
        names.push_back(name);
        for (const std::string& tag : disc.LanguageTags())
            names.push_back(lang::PictureEntryName(tag, name));
    }
    size_t found = 0;
    for (const std::string& name : names) {
        const FoundFile file = disc.Find(name);
        // Sounds are optional, the disc's as well as a language's, so a missing one is no finding.
        if (file.status == FoundFile::Missing)
            continue;
        ++found;
        if (file.status == FoundFile::Damaged) {
            report.Error(name + ": damaged archive " + file.from + " (" + file.problem +
                         "): the menu stays silent");
            continue;
        }
        try {
            const sound::Format f = sound::ReadWav(file.bytes.data(), file.bytes.size());
            report.Info("sound " + name + ": " + f.Describe());
        } catch (const sound::Damaged& e) {
            report.Error("sound " + name + " is no sound the menu plays (" + e.what() +
                         "): it stays silent. PCM WAV, 8- or 16-bit, mono or stereo, 8000 to "
                         "48000 Hz, at most 1 MiB and 3 seconds");
        }
    }
    // The files are checked even when the sounds are off, so that switching them on later brings
    // no surprise. The remark is left out when there is no sound it could apply to.
    if (found && !on)
        report.Info("Sounds=0: the menu plays none of its sounds");
}

// Takes the language packs one by one: first whether the pack can be read at all, then its keys
// and values, then its pictures, and at the end summaries of what is missing, unknown or left out.
// A pack that cannot be read is one error and the loop goes on with the next language. The title
// and version are the settings' texts, used for the window title each language would show.
void CheckLanguages(const Disc& disc, const std::string& title, const std::string& version,
                    Report& report)
{
    const std::vector<std::string> tags = disc.LanguageTags();
    std::printf("languages: %s\n",
                tags.empty() ? "none (players read the program's own Japanese or English words)"
                             : Joined(tags).c_str());
    std::vector<std::string> known;
    for (const lang::KnownKey& k : lang::KnownKeys()) {
        // Only keys that every pack should hold can be reported as missing or suggested for a
        // misspelt one. The remaining known keys are optional and are recognised by IsKnownKey
        // below.
        if (k.everyPack)
            known.push_back(k.key);
    }
    for (const std::string& tag : tags) {
        const FoundFile found = disc.Find(lang::PackEntryName(tag));
        if (found.status != FoundFile::Found) {
            report.Error(tag + ": damaged archive " + found.from + " (" + found.problem +
                         "): the menu shows its damaged-data error and uses its own words");
            continue;
        }
        lang::Pack pack;
        try {
            pack = lang::ParsePack(found.bytes.data(), found.bytes.size());
        } catch (const lang::Damaged& e) {
            report.Error(tag + ": " + found.entryName + " is no language pack (" + e.what() +
                         "): the menu shows its damaged-data error and uses its own words");
            continue;
        }
        report.InfoUtf8(tag + ": window title: " +
                        PlayerTitle(title, version, tag.compare(0, 2, "ja") == 0, &pack));
        std::vector<std::string> missing, unknown, seen, leftOut;
        for (const std::string& key : known) {
            if (!pack.Find(key))
                missing.push_back(key);
        }
        const unsigned codePage = AnsiCodePageOf(tag);
        for (const auto& [key, value] : pack.values) {
            // A repeated key is warned about and then skipped, so its later value is not checked
            // and the key counts once in the summary.
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                report.Warning(tag + ": " + key + " is stated again: the menu takes the first");
                continue;
            }
            seen.push_back(key);
            if (!lang::IsKnownKey(key)) {
                unknown.push_back(key);
                continue;
            }
            // Only keys whose text is a format have an original here. Other conversions than the
            // original's would not fit the arguments the program passes, so such a key goes to
            // leftOut and later counts as one the program's own words replace.
            if (const char* original = lang::FormatOriginal(key)) {
                if (!lang::SameConversions(original, value))
                    leftOut.push_back(key);
                if (!lang::SameConversions(original, value))
                    report.WarningUtf8(tag + ": " + key + " = \"" + value +
                                       "\" takes other arguments than the program's \"" + original +
                                       "\": the menu leaves it out");
            }
            // An empty result means that the whole value can be written in the code page. The test
            // stops at the first character that cannot, as one is enough to keep the pack from
            // being used there.
            const std::string lacking = FirstCharacterNotIn(value, codePage);
            if (!lacking.empty())
                report.WarningUtf8(tag + ": " + key + " holds " + lacking +
                                   ", which Windows 98 and Me of this language (code page " +
                                   std::to_string(codePage) +
                                   ") cannot show: there the pack is not used");
        }
        int pictures = 0;
        for (const std::string& name : MenuFileNames()) {
            // MenuFileNames lists the settings file among the pictures; it has no picture form to
            // look up.
            if (name == "install.ini")
                continue;
            const FoundFile own = disc.Find(lang::PictureEntryName(tag, name));
            if (own.status != FoundFile::Found)
                continue;
            ++pictures;
            const auto ownPicture = DecodeFromDisc(disc, lang::PictureEntryName(tag, name));
            const auto standard = DecodeFromDisc(disc, name);
            if (!ownPicture) {
                report.Error(tag + ": " + own.entryName + " cannot be drawn");
            } else if (standard && (ownPicture->width != standard->width ||
                                    ownPicture->height != standard->height)) {
                // Compared with the disc's default picture because the button positions and the
                // background are laid out for that one. If the default cannot be decoded, the
                // sizes are not compared.
                report.Warning(
                    tag + ": " + own.entryName + " is " + std::to_string(ownPicture->width) +
                    " x " + std::to_string(ownPicture->height) + ", " + name + " is " +
                    std::to_string(standard->width) + " x " + std::to_string(standard->height));
            }
            // On a scaled screen the language's own picture wins over the disc's 2x form.
            const auto has = [&](const std::string& entry) {
                // As with the disc's own 2x forms, equal length tells the entry itself from one
                // whose name merely begins the same.
                const FoundFile f = disc.Find(entry);
                return f.status == FoundFile::Found && f.entryName.size() == entry.size();
            };
            const std::string larger = menu::LargerPicture(name);
            if (ownPicture && has(larger) && !has(lang::PictureEntryName(tag, larger)))
                report.Info(tag + ": " + own.entryName +
                            " has no 2x form of its own: on scaled screens its players see it "
                            "drawn larger, not the disc's " +
                            larger);
        }
        // The number of keys is that of different names in the pack, unknown ones included, and
        // can therefore be larger than the number of words the menu uses.
        report.Info(tag + ": " + std::to_string(seen.size()) + " key(s), " +
                    std::to_string(pictures) + " picture(s) of its own, from " + found.entryName +
                    " in " + found.from);
        if (!missing.empty())
            report.Warning(tag + ": " + std::to_string(missing.size()) + " of " +
                           std::to_string(known.size()) +
                           " words missing (the program's own serve): " + Joined(missing));
        if (!unknown.empty()) {
            // The keys are changed in place, so the joined list reads, for example, "Titel
            // (Title?)". A key without a near match is listed as it is.
            for (std::string& key : unknown) {
                const std::string likely = LikelyKey(key, known);
                if (!likely.empty())
                    key += " (" + likely + "?)";
            }
            report.Warning(tag + ": unknown key(s), which the menu ignores: " + Joined(unknown));
        }
        // Windows writes a box's buttons in the player's language; a box whose words the pack
        // lacks shows the program's own beside them. English and Japanese players read the
        // program's own words in their language.
        const std::string language = tag.substr(0, tag.find('-'));
        // Both a missing key and a left-out format make the menu fall back to the program's words,
        // so the two lists are judged together.
        std::vector<std::string> mixed, fallingBack = missing;
        fallingBack.insert(fallingBack.end(), leftOut.begin(), leftOut.end());
        for (const std::string& key : fallingBack) {
            // Only message texts can end up in a box beside buttons Windows has labelled. The two
            // title formats are texts as well but belong to the window title, so they are taken
            // out.
            const lang::KeyRole role = lang::ClassifyKey(key);
            if (role.kind == lang::KeyRole::Kind::Text &&
                role.index != static_cast<int>(texts::Text::TitleFormat) &&
                role.index != static_cast<int>(texts::Text::VersionFormat))
                mixed.push_back(key);
        }
        if (!mixed.empty() && language != "en" && language != "ja")
            report.Warning(
                tag + ": " + std::to_string(mixed.size()) +
                " message text(s) missing or left out: those boxes show the program's English "
                "beside the buttons Windows writes in the player's language: " +
                Joined(mixed));
    }
}

} // namespace

// Accepts a disc folder or an image file. An image is unpacked first and then goes through the
// same CheckFolder as a folder, so the checks do not differ between the two.
int Check(const ParsedArguments& parsed)
{
    if (parsed.positional.size() != 1)
        throw UsageError("check needs a disc folder");
    const std::string& folder = parsed.positional[0];
    if (fs::is_regular_file(folder)) {
        // A disc image: its files as Windows reads them, in a fresh folder of paktool's own
        // (a name another user could guess might be theirs, with links planted in it).
        const fs::path unpacked = MakePrivateFolder("paktool-check");
        // Removes the unpacked files when the block is left, by return or by exception. It is set
        // up before ExtractImage so that a half-unpacked image is cleared away too.
        struct Remove {
            fs::path path;
            ~Remove()
            {
                // With an error code remove_all does not throw for a file it cannot delete. An
                // exception leaving this destructor would end the program.
                std::error_code ignored;
                fs::remove_all(path, ignored);
            }
        } remove{unpacked};
        ExtractImage(folder, unpacked);
        std::printf("the image %s, read through its Joliet names\n", folder.c_str());
        // The unpacked folder is what gets read, while the report names the image the user gave.
        // The result is computed before the folder is removed, since the local object is destroyed
        // after the return value is ready.
        return CheckFolder(unpacked, folder, parsed.Has("--strict"));
    }
    if (!fs::is_directory(folder))
        throw std::runtime_error(folder + " is neither a disc folder nor an image");
    return CheckFolder(folder, folder, parsed.Has("--strict"));
}

// Runs all the checks over one folder and returns 0 or 1. A failed check does not stop the later
// ones, so a single run shows everything. shown is only the name printed at the top; picturesFrom,
// if set, changes how LoadPicture words a missing picture.
int CheckFolder(const fs::path& folder, const std::string& shown, bool strict,
                const std::string& picturesFrom)
{
    Disc disc(folder.string());
    Report report;
    report.picturesFrom = picturesFrom;
    std::printf("checking %s\n", shown.c_str());
    CheckArchives(disc, report);

    const FoundFile ini = disc.Find("install.ini");
    if (ini.status == FoundFile::Missing) {
        report.Error(
            "install.ini is missing: the menu would ask the player to retry, ignore or abort");
    } else if (ini.status == FoundFile::Damaged) {
        report.Error("install.ini: damaged archive " + ini.from + " (" + ini.problem +
                     "): the menu shows its damaged-data error and ends");
    } else {
        std::printf("settings: install.ini (%s)\n", ini.from.c_str());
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
    // A setting that is absent gives an empty text, also when install.ini itself is missing or
    // damaged. The checks below can therefore run in either case and report empty values as not
    // set.
    auto value = [&](const char* key) { return ReadSetting(disc, key).value_or(""); };
    const std::string name = value("Name"), brand = value("Brand"), title = value("Title"),
                      version = value("Version"), install = value("install"),
                      uninstall = value("uninstall");
    // The uninstall entry is looked for under GUID, or under Brand without one: Brand=Foo alone
    // gives ...\\Uninstall\\Foo. The list below reads the setting again and so still shows GUID as
    // not set.
    std::string guid = value("GUID");
    if (guid.empty())
        guid = brand;
    for (const char* key : {"Name", "Brand", "Title", "Version", "GUID", "install", "uninstall"})
        report.Info(std::string(key) + " = " + (value(key).empty() ? "(not set)" : value(key)));
    report.InfoUtf8("window title, a Japanese player: " + PlayerTitle(title, version, true));
    report.InfoUtf8("window title, any other player: " + PlayerTitle(title, version, false));
    for (const menu::Button& row : menu::kButtons) {
        const std::string own = core::UpperAscii(row.key);
        const std::string words = value(row.nameSetting);
        report.Info(std::string(row.nameSetting) + " (what a screen reader says): " +
                    (words.empty() ? own + ", the menu's own word" : words));
    }
    report.Info("instance name: " + (name.empty() ? std::string("Installer") : name));
    report.Info("installed while: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                guid);
    report.Info("game command line: HKLM\\SOFTWARE\\" + brand + "\\" + name + ", value execute");
    if (name.empty())
        report.Warning(
            "Name is not set: every disc without a Name shares the instance name Installer");
    // Counts as an error where a missing Name or Title is a warning, because Brand is part of the
    // registry path of the game and also stands in for a missing GUID.
    if (brand.empty())
        report.Error("Brand is not set: the menu cannot tell whether the game is installed");
    if (title.empty())
        report.Warning("Title is not set: the window title begins with a blank");

    std::vector<std::string> layoutProblems;
    // Without a readable install.ini the layout is read from an empty text, since the picture
    // checks below need positions in any case.
    const menu::Layout layout = menu::ReadLayout(ini.status == FoundFile::Found ? ini.bytes : "",
                                                 ini::Cp932Rules(), &layoutProblems);
    for (const std::string& problem : layoutProblems)
        report.Error("install.ini " + problem);
    // Reports only what the settings change: a button that is hidden or has moved from the place
    // in the menu's own table. The others are not mentioned.
    for (int b = 0; b < menu::kButtonCount; ++b) {
        const menu::Button& row = menu::kButtons[b];
        const std::string own = core::UpperAscii(row.key);
        if (layout.hidden[b])
            report.Info("[Layout] " + own + " is hidden: players never see it");
        else if (layout.x[b] != row.x || layout.y[b] != row.y)
            report.Info("[Layout] " + own + " at (" + std::to_string(layout.x[b]) + ", " +
                        std::to_string(layout.y[b]) + ")");
    }

    std::printf("pictures:\n");
    // Loaded before the buttons because their positions are measured against it. If it cannot be
    // read, that is one error and the tests for reaching outside are left out here and in
    // CheckExtraButtons.
    const auto background = LoadPicture(disc, "back.png", &report);
    for (int b = 0; b < menu::kButtonCount; ++b) {
        const menu::Button& row = menu::kButtons[b];
        const int x = layout.x[b], y = layout.y[b];
        std::optional<picture::RgbPicture> first;
        for (int n = 1; n <= 3; ++n) {
            const std::string file = row.pictures[n - 1];
            const auto p = LoadPicture(disc, file, &report);
            if (!p)
                continue;
            if (n == 1) {
                first = p;
                // The position is the one from the layout, so a picture that fits at the menu's
                // own place can fail after a move. A hidden button is exempt from this test, but
                // its pictures are still loaded and must be readable.
                if (background && !layout.hidden[b] &&
                    (x + p->width > background->width || y + p->height > background->height)) {
                    report.Error(file + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                                 ") reaches outside the " + std::to_string(background->width) +
                                 " x " + std::to_string(background->height) + " background");
                }
            } else if (first && (p->width != first->width || p->height != first->height)) {
                report.Warning(
                    file + " is not the size of " + row.prefix +
                    "_01.png: the button keeps the first picture's size and shows only part of it");
            }
        }
    }

    for (const std::string& name : MenuFileNames()) {
        if (name != "install.ini")
            CheckLargerPicture(disc, name, report);
    }
    // These buttons exist only as sections of install.ini, so without the file there is nothing to
    // check.
    if (ini.status == FoundFile::Found)
        CheckExtraButtons(disc, ini.bytes, background, report);

    std::printf("programs and DirectX files:\n");
    // The two settings go through the same steps. Their names also form the words of the message:
    // the key plus "er" gives installer and uninstaller.
    for (const auto& [key, setting] :
         {std::pair<std::string, std::string>{"install", install}, {"uninstall", uninstall}}) {
        if (setting.empty()) {
            report.Error("the setting " + key + " is not set");
        } else if (!disc.Exists(ProgramOf(setting))) {
            report.Error("the " + key + "er " + ProgramOf(setting) + " named by the setting " +
                         key + " is not in the folder");
        } else {
            report.Info(key + ": " + ProgramOf(setting) + " present");
        }
        // The menu reads \n and \t in these two as a line break and a tab, as it always has.
        std::string raw;
        // Reads the same setting once more without turning \n and \t into characters; a difference
        // means that one of them was in it. install=setup\new.exe is such a case: raw keeps the
        // backslash and the n, while setting holds a line break in their place.
        if (ini.status == FoundFile::Found &&
            ini::FindValue(ini.bytes.data(), ini.bytes.size(), "install", key.c_str(),
                           ini::Cp932Rules(), raw, ini::Escapes::Raw) &&
            raw != setting) {
            std::string shown;
            // Makes the invisible characters visible: the value from the case above is shown as
            // setup<line break>ew.exe, which tells the publisher what went wrong with the path.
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
    // The button constants count from kGameStart, while the layout's arrays count from 0, hence
    // the subtraction. With the DirectX button hidden, nobody can start that setup, so its missing
    // files are not reported.
    const bool directX = !layout.hidden[menu::kDirectX - menu::kGameStart];
    for (const char* file : {"DSETUP.dll", "dsetup32.dll"}) {
        if (directX && !disc.Exists(file))
            report.Warning(std::string(file) +
                           " is missing: the DIRECTX button will say the setup files are missing");
    }
    if (directX && !disc.Exists("directX"))
        report.Warning(
            "the folder directX is missing: DirectX setup will look for it on the CD-ROM drives");
    if (!disc.Exists("install.exe"))
        report.Warning("install.exe is not in the folder");
    // Names may be empty or appear twice in this list; CheckSignatures passes over both.
    CheckSignatures(
        disc,
        {"install.exe", ProgramOf(install), ProgramOf(uninstall), "DSETUP.dll", "dsetup32.dll"},
        report);
    CheckIcon(folder, report);
    // Every switch of [install] as its description takes it.
    for (const settings::Setting& s : settings::kSettings) {
        // ValueProblem is asked only about switches of the [install] section; for the rest the
        // empty text means that there is nothing to report here.
        const std::string problem =
            s.section == settings::Section::Install && s.kind == settings::Kind::Switch
                ? settings::ValueProblem(s, value(s.key))
                : "";
        if (!problem.empty())
            report.Error("install.ini " + std::string(s.key) + "=" + value(s.key) + ": " + problem +
                         "; the menu reads it as off");
    }
    const bool checkDisc = ini::IsSwitchOn(value(settings::Key(settings::Id::CheckDisc)).c_str());
    if (checkDisc)
        report.Info(std::string("CheckDisc: INSTALL first checks the disc against ") +
                    sums::kListName);
    // Done whether or not CheckDisc is on, because a list that is present should match the files
    // either way.
    const SumsOutcome sumsOutcome = VerifySums(folder);
    // A missing list is an error only if CheckDisc makes INSTALL depend on it; otherwise the disc
    // works without it and the report merely mentions it.
    if (!sumsOutcome.listed && checkDisc)
        report.Error(std::string("CheckDisc is on but there is no ") + sums::kListName +
                     ": INSTALL would tell every player the disc cannot be checked (paktool "
                     "disc writes it)");
    else if (!sumsOutcome.listed)
        report.Info(std::string("no ") + sums::kListName +
                    ": the disc cannot be checked against its sums (paktool disc writes them)");
    for (const std::string& problem : sumsOutcome.problems)
        report.ErrorUtf8(std::string(sums::kListName) + ": " + problem);
    for (const std::string& file : sumsOutcome.unlisted)
        report.WarningUtf8(file + " is not in " + sums::kListName +
                           ": a damaged copy of it would go unseen");
    // Unlisted files do not stand in the way of this line: it speaks of the listed ones, and the
    // others have had their warnings above.
    if (sumsOutcome.listed && sumsOutcome.problems.empty())
        report.Info(std::string(sums::kListName) + ": every listed file matches its sum");

    const bool soundsOn =
        ini::IsSwitchOn(value(settings::Key(settings::Id::Sounds)).c_str(), nullptr, true);
    CheckSounds(disc, soundsOn, report);
    CheckLanguages(disc, title, version, report);
    CheckNames(folder, report);
    CompareWithDirectStart(disc, report);

    std::printf("%d error(s), %d warning(s)%s\n", report.errors, report.warnings,
                strict && report.warnings ? " (--strict: the warnings fail it)" : "");
    // An error gives 1 in any case, warnings only with strict: no errors and two warnings return
    // 0, or 1 with --strict.
    return report.errors || (strict && report.warnings) ? 1 : 0;
}

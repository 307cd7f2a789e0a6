// check: each language pack as the menu will take it, against the program's own texts and the
// disc's default pictures.
#include "check/Parts.h"

#include "core/LanguagePack.h"
#include "core/PlayerTexts.h"
#include "core/TextFormat.h"

#include <algorithm>

namespace check {

namespace {

// The ANSI code page a Windows 98 or Me of the language shows its texts in.
unsigned AnsiCodePageOf(const std::string& tag)
{
    const std::string language = tag.substr(0, tag.find('-'));
    const struct {
        const char* language;
        unsigned codePage;
    } pages[] = {{"ja", 932},  {"ko", 949},  {"ru", 1251}, {"uk", 1251}, {"bg", 1251},
                 {"be", 1251}, {"sr", 1251}, {"el", 1253}, {"tr", 1254}, {"he", 1255},
                 {"ar", 1256}, {"fa", 1256}, {"lt", 1257}, {"lv", 1257}, {"et", 1257},
                 {"vi", 1258}, {"th", 874},  {"pl", 1250}, {"cs", 1250}, {"sk", 1250},
                 {"hu", 1250}, {"ro", 1250}, {"hr", 1250}, {"sl", 1250}};
    if (language == "zh")
        return tag == "zh-TW" || tag == "zh-HK" || tag == "zh-MO" ? 950 : 936;
    for (const auto& page : pages) {
        if (language == page.language)
            return page.codePage;
    }
    return 1252;
}

// The known key a misspelt one most likely means: the same letters in another case, or at
// most two letters apart; "" for none.
std::string LikelyKey(const std::string& key, const std::vector<std::string>& known)
{
    const std::string folded = core::LowerAscii(key);
    std::string best;
    size_t bestDistance = 3;
    for (const std::string& candidate : known) {
        const std::string other = core::LowerAscii(candidate);
        // Levenshtein distance, one row at a time.
        std::vector<size_t> row(other.size() + 1);
        for (size_t j = 0; j <= other.size(); ++j)
            row[j] = j;
        for (size_t i = 1; i <= folded.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= other.size(); ++j) {
                const size_t above = row[j];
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

} // namespace

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The window title a player sees (UTF-8): the settings' title and version in the program's
// own words (Japanese for a Japanese player, else English), or in a pack's where it has them.
std::string PlayerTitle(const std::string& title932, const std::string& version932, bool japanese,
                        const lang::Pack* pack)
{
    const auto own = [&](texts::Text id) {
        return std::string(japanese ? texts::Entry(id).japanese : texts::Entry(id).english);
    };
    std::string title = core::Cp932ToUtf8(title932).value_or(title932),
                titleFormat = own(texts::Text::TitleFormat),
                versionFormat = own(texts::Text::VersionFormat);
    if (pack) {
        if (const std::string* t = pack->Find("Title"); t && !t->empty())
            title = *t;
        for (auto [key, format] :
             {std::pair<const char*, std::string*>{"TitleFormat", &titleFormat},
              {"VersionFormat", &versionFormat}}) {
            const std::string* value = pack->Find(key);
            if (value && lang::SameConversions(lang::FormatOriginal(key), *value))
                *format = *value;
        }
    }
    return texts::WindowTitle(title, core::Cp932ToUtf8(version932).value_or(version932),
                              titleFormat, versionFormat);
}

namespace {

// What a pack's keys hold: the program's keys it lacks, the unknown ones, those stated again,
// the texts the menu leaves out (other arguments) and characters the language's Windows 98
// cannot show.
struct PackKeys {
    std::vector<std::string> missing, unknown, seen, leftOut;
};

PackKeys CheckPackKeys(const std::string& tag, const lang::Pack& pack,
                       const std::vector<std::string>& known, Report& report)
{
    PackKeys k;
    std::vector<std::string>&missing = k.missing, &unknown = k.unknown, &seen = k.seen,
    &leftOut = k.leftOut;
    for (const std::string& key : known) {
        if (!pack.Find(key))
            missing.push_back(key);
    }
    const unsigned codePage = AnsiCodePageOf(tag);
    for (const auto& [key, value] : pack.values) {
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            report.Warning(tag + ": " + key + " is stated again: the menu takes the first");
            continue;
        }
        seen.push_back(key);
        if (!lang::IsKnownKey(key)) {
            unknown.push_back(key);
            continue;
        }
        if (const char* original = lang::FormatOriginal(key)) {
            if (!lang::SameConversions(original, value))
                leftOut.push_back(key);
            if (!lang::SameConversions(original, value))
                report.WarningUtf8(tag + ": " + key + " = \"" + value +
                                   "\" takes other arguments than the program's \"" + original +
                                   "\": the menu leaves it out");
        }
        const std::string lacking = FirstCharacterNotIn(value, codePage);
        if (!lacking.empty())
            report.WarningUtf8(tag + ": " + key + " holds " + lacking +
                               ", which Windows 98 and Me of this language (code page " +
                               std::to_string(codePage) +
                               ") cannot show: there the pack is not used");
    }
    return k;
}

// The pack's own pictures, each against the disc's, and the list of what they override;
// returns how many it has.
int CheckPackPictures(const Disc& disc, const std::string& tag, Report& report)
{
    const FoundFile ini = disc.Find("install.ini");
    const std::vector<std::string> names =
        LanguagePictureNames(ini.status == FoundFile::Found ? ini.bytes : std::string());
    const auto has = [&](const std::string& entry) {
        const FoundFile f = disc.Find(entry);
        return f.status == FoundFile::Found && f.entryName.size() == entry.size();
    };
    std::vector<std::string> overrides;
    for (const std::string& name : names) {
        const std::string entry = lang::PictureEntryName(tag, name);
        if (!has(entry))
            continue;
        overrides.push_back(name);
        const auto ownPicture = DecodeFromDisc(disc, entry);
        const auto standard = DecodeFromDisc(disc, name);
        if (!ownPicture) {
            report.Error(tag + ": " + entry + " cannot be drawn");
        } else if (standard && (ownPicture->width != standard->width ||
                                ownPicture->height != standard->height)) {
            report.Warning(tag + ": " + entry + " is " + std::to_string(ownPicture->width) + " x " +
                           std::to_string(ownPicture->height) + ", " + name + " is " +
                           std::to_string(standard->width) + " x " +
                           std::to_string(standard->height));
        }
        // On a scaled screen the language's own picture wins over the disc's 2x form.
        const std::string larger = menu::LargerPicture(name);
        if (larger != name && ownPicture && has(larger) &&
            !has(lang::PictureEntryName(tag, larger)))
            report.Info(tag + ": " + entry +
                        " has no 2x form of its own: on scaled screens its players see it "
                        "drawn larger, not the disc's " +
                        larger);
    }
    if (!overrides.empty())
        report.Info(tag + ": its own pictures stand for the disc's " + Joined(overrides));
    return static_cast<int>(overrides.size());
}

// What the pack lacks or holds that the menu does not know, and where its boxes fall back to
// the program's English.
void SayWhatThePackLacks(const std::string& tag, const FoundFile& found, const PackKeys& k,
                         const std::vector<std::string>& known, int pictures, Report& report)
{
    std::vector<std::string> missing = k.missing, unknown = k.unknown;
    const std::vector<std::string>&seen = k.seen, &leftOut = k.leftOut;
    report.Info(tag + ": " + std::to_string(seen.size()) + " key(s), " + std::to_string(pictures) +
                " picture(s) of its own, from " + found.entryName + " in " + found.from);
    if (!missing.empty())
        report.Warning(tag + ": " + std::to_string(missing.size()) + " of " +
                       std::to_string(known.size()) +
                       " words missing (the program's own serve): " + Joined(missing));
    if (!unknown.empty()) {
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
    std::vector<std::string> mixed, fallingBack = missing;
    fallingBack.insert(fallingBack.end(), leftOut.begin(), leftOut.end());
    for (const std::string& key : fallingBack) {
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

} // namespace

void CheckLanguages(const Disc& disc, const std::string& title, const std::string& version,
                    Report& report)
{
    const std::vector<std::string> tags = disc.LanguageTags();
    report.Heading("languages: " +
                   (tags.empty() ? std::string("none (players read the program's own Japanese or "
                                               "English words)")
                                 : Joined(tags)));
    std::vector<std::string> known;
    for (const lang::KnownKey& k : lang::KnownKeys()) {
        if (k.everyPack)
            known.push_back(k.key);
    }
    for (const std::string& tag : tags) {
        const Report::About about(report, Subject::Kind::Language, tag);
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
        const PackKeys keys = CheckPackKeys(tag, pack, known, report);
        const int pictures = CheckPackPictures(disc, tag, report);
        SayWhatThePackLacks(tag, found, keys, known, pictures, report);
    }
}

} // namespace check

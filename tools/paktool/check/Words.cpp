// check: the words the menu writes on the buttons ([Words]): its settings, the packed font,
// and whether each language's word fits its button.
#include "check/Parts.h"

#include "core/CodePage.h"
#include "core/ExtraButtons.h"
#include "core/FontFile.h"
#include "core/IniText.h"
#include "core/TextFit.h"
#include "core/Words.h"
#include "preview/Render.h"
#include "preview/TextRaster.h"

namespace check {

namespace {

// A button the menu writes on: its slot, its key for the report, its first picture, and the
// words it is known by (settings code page 932, the pack key).
struct Written {
    // Built-in buttons use their index in kButtons; the publisher's buttons follow them. The same
    // number is what style.Writes is asked about.
    int slot;
    std::string key, picture, packKey, setting932, own;
};

// Lists the buttons whose words have to be measured, built-in ones first. Hidden buttons and those
// the style does not write on are left out, so CheckWords spends no work on them.
std::vector<Written> WrittenButtons(const std::string& settings, const words::Style& style,
                                    const menu::Layout& layout)
{
    std::vector<Written> out;
    for (int n = 0; n < menu::kButtonCount; ++n) {
        const menu::Button& row = menu::kButtons[n];
        if (layout.hidden[n] || !style.Writes(n))
            continue;
        std::string value;
        ini::FindValue(settings.data(), settings.size(), "install", row.nameSetting,
                       ini::Cp932Rules(), value);
        out.push_back(
            {n, row.key, row.pictures[0], row.nameSetting, value, core::UpperAscii(row.key)});
    }
    for (const extra::Button& b : extra::ReadButtons(settings, ini::Cp932Rules())) {
        // Button numbers count from 1, hence the minus 1: button 1 takes slot kButtonCount, the
        // first after the built-in ones, and button 2 the next.
        const int slot = menu::kButtonCount + b.number - 1;
        if (style.Writes(slot))
            out.push_back({slot, "button" + std::to_string(b.number), b.Picture(1), b.NameKey(),
                           b.name, b.pictures});
    }
    return out;
}

} // namespace

// Works in stages, each needing the one before: style, font, a raster to measure with, the
// buttons' boxes, then the words of each language. An unusable font or raster ends the function,
// since nothing could be measured without it.
void CheckWords(const Disc& disc, const std::string& settings, const menu::Layout& layout,
                Report& report)
{
    std::vector<std::string> problems;
    const words::Style style = words::ReadStyle(settings, ini::Cp932Rules(), &problems);
    if (!style.on)
        return;
    report.Heading("words on the buttons ([Words]):");
    for (const std::string& problem : problems)
        report.Error(problem);
    if (style.fontFile) {
        const std::string entry = words::FontEntry(style.font);
        const FoundFile found = disc.Find(entry);
        // A missing and a damaged font file end here alike: there are no bytes to read.
        if (found.status != FoundFile::Found) {
            report.Error("[Words] Font=" + style.font + ": the disc has no " + entry +
                         " (paktool disc packs SOURCE/fonts)");
            return;
        }
        font::Info info;
        // An empty text means the font is usable; only then is info.family reported.
        const std::string problem = font::ReadFont(
            reinterpret_cast<const uint8_t*>(found.bytes.data()), found.bytes.size(), info);
        if (!problem.empty()) {
            report.Error(entry + " is no font the menu can use: " + problem);
            return;
        }
        report.InfoUtf8(entry + ": the font " + info.family +
                        ", loaded for the menu alone (Windows 98 and Me: the menu's dialog font)");
    } else {
        report.Info(style.font.empty() ? std::string("in the menu's own dialog font")
                                       : "in the system's font " + style.font +
                                             " (where a player's Windows lacks it, Windows "
                                             "chooses another)");
    }
    std::unique_ptr<TextRaster> raster;
    try {
        raster = OpenWordsFor(disc, style);
    } catch (const std::exception& e) {
        // A warning and not an error: this concerns the machine running the check, not the disc.
        report.Warning(std::string("the words cannot be measured here: ") + e.what());
        return;
    }
    // Each language's words against its button, at 100 % (at other scales both grow alike).
    std::vector<std::string> tags = {""};
    // The empty tag already in the list stands for players without a pack, so the words of
    // install.ini are measured too, and first.
    for (const std::string& tag : disc.LanguageTags())
        tags.push_back(tag);
    // Each written button's box, from its first picture, once for every language.
    std::vector<std::pair<Written, words::Box>> boxes;
    // Decoding a picture does not depend on the language, so it is done outside the language loop.
    // A button whose picture cannot be decoded gets no box and is not measured.
    for (const Written& w : WrittenButtons(settings, style, layout)) {
        if (const auto p = DecodeFromDisc(disc, w.picture)) // else the pictures' part says so
            boxes.push_back({w, words::TextBox(p->width, p->height)});
    }
    for (const std::string& tag : tags) {
        // Starts empty for each tag. For the empty tag, or a language without a pack file, the
        // lookups below find nothing and the words come from install.ini.
        lang::Pack pack;
        if (!tag.empty()) {
            const FoundFile found = disc.Find(lang::PackEntryName(tag));
            try {
                if (found.status == FoundFile::Found)
                    pack = lang::ParsePack(found.bytes.data(), found.bytes.size());
            } catch (const lang::Damaged&) {
                continue; // the languages' part says so
            }
        }
        for (const auto& [w, b] : boxes) {
            std::string name;
            // The first non-empty source wins: the language's pack, then the setting, then the
            // button's own word. A setting that is not valid code page 932 also ends at the own
            // word. An empty entry in a pack counts as none.
            if (const std::string* words = pack.Find(w.packKey); words && !words->empty())
                name = *words;
            else if (!w.setting932.empty())
                name = core::Cp932ToUtf8(w.setting932).value_or(w.own);
            else
                name = w.own;
            // FitText gets the box's width and height in pixels and the full size to start from;
            // the result tells the size used, the lines and whether it fitted.
            const fit::Fitted fitted = fit::FitText(name, b.right - b.left, b.bottom - b.top,
                                                    style.Pixels(100), *raster, style.align);
            const Report::About about(report, Subject::Kind::Button, w.key);
            const std::string who = tag.empty() ? "" : tag + ": ";
            if (!fitted.fits)
                report.WarningUtf8(who + w.key + "'s word \"" + name + "\" does not fit " +
                                   w.picture + ": it ends in an ellipsis");
            else if (fitted.size < style.Pixels(100) || fitted.lines.size() > 1)
                report.InfoUtf8(who + w.key + "'s word \"" + name + "\" is written smaller" +
                                (fitted.lines.size() > 1
                                     ? ", on " + std::to_string(fitted.lines.size()) + " lines,"
                                     : std::string()) +
                                " to fit " + w.picture);
        }
    }
}

} // namespace check

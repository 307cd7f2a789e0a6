/*
 * Reads the look of the button words from the settings text and supplies the measures for drawing
 * them. ReadStyle starts from the defaults of Style, lets each valid line of the section replace
 * one of them, and settles the colours that depend on others after the last line. Pixels and
 * TextBox then give a size and a box of the kind fit::FitText takes.
 */
#include "Words.h"

#include "CodePage.h"
#include "FontFile.h"
#include "Settings.h"

namespace words {

// The divisor is 72 points times 100 percent, and 3600 is half of it, which rounds to the nearest
// pixel: 10 points at 125 % are 120000 / 7200 = 16.67, so 17.
int Style::Pixels(int percent) const
{
    // Points are 1/72 inch; 96 dots an inch at 100 %.
    return (points * 96 * percent + 3600) / 7200;
}

// Leaves a quarter of the height free at each end and none above or below: 120 x 24 gives 6 to 114
// across. A button narrower than half its height can end up with right below left, a width for
// which FitText returns no lines.
Box TextBox(int width, int height)
{
    const int inset = height / 4;
    return {inset, 0, width - inset, height};
}

std::string FontEntry(const std::string& font)
{
    std::string entry = font;
    for (char& c : entry) {
        if (c == '/')
            c = '\\';
    }
    return entry;
}

Style ReadStyle(const std::string& settings, const ini::TextRules& rules,
                std::vector<std::string>* problems)
{
    Style style;
    style.on = ini::HasSection(settings, "Words", rules);
    if (!style.on)
        return style;
    bool hoverGiven = false, pressedGiven = false;
    ini::VisitKeyLines(
        settings.data(), settings.size(), "Words", rules,
        [&](const ini::KeyLine& line) {
            const settings::Setting* s = settings::Find("Words", line.key);
            if (!s) {
                if (problems)
                    problems->push_back("[Words] " + line.key +
                                        " is no setting of [Words]: Font, Size, Bold, Color, "
                                        "HoverColor, PressedColor, Align, Skip");
                return false;
            }
            // A refused value is skipped whether or not the caller passed problems; the list only
            // decides if it is reported.
            const std::string problem = settings::ValueProblem(*s, line.value);
            if (!problem.empty()) {
                if (problems)
                    problems->push_back("[Words] " + line.key + "=" + line.value + ": " + problem);
                return false;
            }
            // An empty value that passes the check changes nothing, so the default or an earlier
            // line's value stays.
            if (line.value.empty())
                return false;
            using settings::Id;
            // Settings are told apart by address, so Find and Get must hand out the same object
            // for a setting.
            const auto is = [&](Id id) { return s == &settings::Get(id); };
            if (is(Id::WordsFont)) {
                style.font = line.value;
                style.fontFile = font::IsFontFileName(line.value);
            } else if (is(Id::WordsSize)) {
                settings::ReadNumber(line.value, style.points, s->low, s->high);
            } else if (is(Id::WordsBold)) {
                style.bold = ini::IsSwitchOn(line.value.c_str());
            } else if (is(Id::WordsColor)) {
                settings::ReadColor(line.value, style.color);
            } else if (is(Id::WordsHoverColor)) {
                hoverGiven = settings::ReadColor(line.value, style.hoverColor);
            } else if (is(Id::WordsPressedColor)) {
                pressedGiven = settings::ReadColor(line.value, style.pressedColor);
            } else if (is(Id::WordsAlign)) {
                const std::string a = core::LowerAscii(line.value);
                style.align = a == "left"    ? fit::Align::Left
                              : a == "right" ? fit::Align::Right
                                             : fit::Align::Center;
            } else if (is(Id::WordsSkip)) {
                // Skip lines add up, as slots are only ever set here; a name that matches no
                // button is passed over.
                for (const std::string& name : settings::ListItems(line.value)) {
                    const int slot = settings::ButtonByName(name);
                    if (slot >= 0)
                        style.skip[slot] = true;
                }
            }
            return false;
        },
        ini::Escapes::Raw);
    // Done after all lines, as Color may stand below the others in the section. Hover comes before
    // pressed because pressed inherits from it: with only Color and HoverColor=#FFD700 given,
    // pressed becomes #FFD700 too.
    if (!hoverGiven)
        style.hoverColor = style.color;
    if (!pressedGiven)
        style.pressedColor = style.hoverColor;
    return style;
}

} // namespace words

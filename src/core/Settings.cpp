/*
 * Finds settings by section and key, reads their values and explains what is wrong with them. Find
 * gives the row of kSettings, whose kind then selects the branch in ValueProblem, which checks a
 * value, and in KindWords, which describes what is allowed. The small readers (ReadNumber,
 * ReadPlace, ReadColor) return false on bad input and write their results only on success.
 * ValueProblem is built on them and answers with an empty string when nothing is wrong.
 */
#include "Settings.h"

#include "CodePage.h"
#include "Conditions.h"
#include "IniText.h"

#include <algorithm>

namespace settings {

// Numbered sections come back without their number, so the result for Product, Prerequisite or
// Button is not a name that Find accepts.
const char* SectionName(Section section)
{
    switch (section) {
    case Section::Install:
        return "install";
    case Section::Layout:
        return "Layout";
    case Section::Words:
        return "Words";
    case Section::Product:
        return "Product";
    case Section::Prerequisite:
        return "Prerequisite";
    case Section::Button:
        break;
    }
    return "Button";
}

// Section and key match whatever the case of their ASCII letters. The number of a section is
// checked but not passed on: Button1 and Button2 lead to the same row. Null means an unknown
// section or key.
const Setting* Find(const std::string& section, const std::string& key)
{
    const std::string folded = core::LowerAscii(section);
    Section wanted = Section::Install;
    if (folded == "install") {
        wanted = Section::Install;
    } else if (folded == "layout") {
        wanted = Section::Layout;
    } else if (folded == "words") {
        wanted = Section::Words;
    } else if (folded.size() == 8 && folded.compare(0, 7, "product") == 0 && folded[7] >= '2' &&
               folded[7] <= '8') {
        // One digit from 2 to 8, so neither Product1 nor Product10 is a section.
        wanted = Section::Product;
    } else if (folded.size() == 13 && folded.compare(0, 12, "prerequisite") == 0 &&
               folded[12] >= '1' && folded[12] <= '8') {
        wanted = Section::Prerequisite;
    } else if (folded.size() == 7 && folded.compare(0, 6, "button") == 0 && folded[6] >= '1' &&
               folded[6] - '0' <= kMaxButtons) {
        wanted = Section::Button;
    } else {
        return nullptr;
    }
    // The section is part of the match, so the same key may stand in several sections.
    for (const Setting& s : kSettings) {
        if (s.section == wanted && core::LowerAscii(s.key) == core::LowerAscii(key))
            return &s;
    }
    return nullptr;
}

bool ReadColor(const std::string& text, unsigned& rgb)
{
    // Checked in full before std::stoul, which by itself would accept a sign or leading spaces and
    // throw where it finds no digits.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return false;
    // Red ends up in the highest of the three bytes: #FFD700 becomes 0xFFD700.
    rgb = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
    return true;
}

// The five fixed buttons are 0 to 4 and the numbered ones follow, so Button1 is 5 and Button3 is
// 7. Any other name gives -1.
int ButtonByName(const std::string& name)
{
    const std::string folded = core::LowerAscii(name);
    // Relies on five consecutive values of Id starting at LayoutGameStart; their order sets the
    // numbers returned.
    for (int n = 0; n < 5; ++n) {
        if (folded ==
            core::LowerAscii(Key(static_cast<Id>(static_cast<int>(Id::LayoutGameStart) + n))))
            return n;
    }
    int number = 0;
    if (folded.size() == 7 && folded.compare(0, 6, "button") == 0 &&
        ReadNumber(folded.substr(6), number, 1, kMaxButtons))
        return 4 + number;
    return -1;
}

// Splits at commas and strips spaces, not tabs. Empty items are kept, so "1, 2,,3" gives four
// items and an empty value gives one empty item.
std::vector<std::string> ListItems(const std::string& value)
{
    std::vector<std::string> items;
    // at may equal the size, so that a trailing comma still yields its empty last item.
    for (size_t at = 0; at <= value.size();) {
        const size_t end = std::min(value.find(',', at), value.size());
        std::string item = value.substr(at, end - at);
        while (!item.empty() && item.front() == ' ')
            item.erase(0, 1);
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        items.push_back(item);
        at = end + 1;
    }
    return items;
}

bool ReadNumber(const std::string& text, int& value, int low, int high)
{
    // At most five digits, so the sum below cannot overflow an int. Signs and spaces are refused,
    // leading zeros are not: "00012" is 12.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    int read = 0;
    for (const char c : text)
        read = read * 10 + (c - '0');
    if (read < low || read > high)
        return false;
    value = read;
    return true;
}

bool ReadPlace(const std::string& text, int& x, int& y)
{
    const size_t comma = text.find(',');
    int a = 0, b = 0;
    // Both halves go into locals first, so x and y change together or not at all. As ReadNumber
    // takes digits only, "100, 20" with its space and a second comma are refused.
    if (comma == std::string::npos || !ReadNumber(text.substr(0, comma), a) ||
        !ReadNumber(text.substr(comma + 1), b))
        return false;
    x = a;
    y = b;
    return true;
}

std::string ValueProblem(const Setting& setting, const std::string& value)
{
    // An empty value passes for every kind, before any parser sees it.
    if (value.empty())
        return "";
    switch (setting.kind) {
    case Kind::Text:
    case Kind::Path:
        return "";
    case Kind::Switch: {
        bool known = true;
        // The on or off answer is dropped; only whether the word was known matters here.
        ini::IsSwitchOn(value.c_str(), &known);
        return known ? "" : "not 1, yes, true or on, nor 0, no, false or off";
    }
    case Kind::Number: {
        int n = 0;
        return ReadNumber(value, n, setting.low, setting.high)
                   ? ""
                   : "not a whole number from " + std::to_string(setting.low) + " to " +
                         std::to_string(setting.high);
    }
    case Kind::Place: {
        int x = 0, y = 0;
        // choices must not be null, even for a place without a word of its own. It is compared
        // with the lower-cased value, so it has to be in lower case itself.
        if (ReadPlace(value, x, y) ||
            (*setting.choices && core::LowerAscii(value) == setting.choices))
            return "";
        return std::string("a place is X,Y in pixels (such as ") + std::to_string(setting.x) + "," +
               std::to_string(setting.y) + ")" +
               (*setting.choices ? std::string(", or ") + setting.choices : std::string());
    }
    case Kind::Choice: {
        const std::string words = setting.choices;
        const std::string folded = core::LowerAscii(value);
        // Compares whole words between the bars: with "left|right", "LEFT" passes and "lef" does
        // not.
        for (size_t at = 0; at <= words.size();) {
            const size_t end = std::min(words.find('|', at), words.size());
            if (folded == words.substr(at, end - at))
                return "";
            at = end + 1;
        }
        return "none of " + KindWords(setting);
    }
    case Kind::Color: {
        unsigned rgb = 0;
        return ReadColor(value, rgb) ? "" : "a colour is #RRGGBB (such as #FFD700)";
    }
    case Kind::Condition: {
        collection::Condition c;
        return collection::ParseCondition(value, c, core::IsCp932LeadByte);
    }
    case Kind::Numbers: {
        // Stops at the first bad item. An empty one is bad too, so "1,,2" is reported with ''.
        for (const std::string& item : ListItems(value)) {
            int n = 0;
            if (!ReadNumber(item, n, setting.low, setting.high))
                return "'" + item + "' is not a whole number from " + std::to_string(setting.low) +
                       " to " + std::to_string(setting.high);
        }
        return "";
    }
    case Kind::Buttons: {
        for (const std::string& name : ListItems(value)) {
            if (ButtonByName(name) < 0)
                return "'" + name +
                       "' is no button: GameStart, Install, DirectX, Uninstall, Exit "
                       "or Button1 .. Button8";
        }
        return "";
    }
    }
    return "";
}

// Describes the values of a setting's kind, with literal values in backquotes. ValueProblem uses
// it to name the words of a Choice.
std::string KindWords(const Setting& setting)
{
    switch (setting.kind) {
    case Kind::Text:
        return "text";
    case Kind::Path:
        return "a path on the disc";
    case Kind::Switch:
        return "`1` or `0` (`yes`/`no`, `true`/`false`, `on`/`off`)";
    case Kind::Number:
        return "a whole number, " + std::to_string(setting.low) + " to " +
               std::to_string(setting.high);
    case Kind::Place:
        return std::string("`X,Y`") +
               (*setting.choices ? std::string(" or `") + setting.choices + "`" : std::string());
    case Kind::Color:
        return "`#RRGGBB`";
    case Kind::Condition:
        return "a condition: `installed:N`, `not-installed:N`, `key:HKLM\\...`, "
               "`value:HKCU\\...\\Name`, `file:NAME`";
    case Kind::Numbers:
        return "numbers separated by `,`";
    case Kind::Buttons:
        return "buttons by name, separated by `,`";
    case Kind::Choice:
        break;
    }
    // Only Choice gets here. Its words are joined with commas and a final "or": a|b|c reads as a,
    // b or c, and a single word stands alone.
    std::string words, all = setting.choices;
    size_t count = 0;
    for (size_t at = 0; at <= all.size(); ++count) {
        const size_t end = std::min(all.find('|', at), all.size());
        const std::string word = "`" + all.substr(at, end - at) + "`";
        // The last word is the one with no bar behind it, where end has reached the size.
        const bool last = end == all.size();
        words += (count == 0 ? "" : last ? " or " : ", ") + word;
        at = end + 1;
    }
    return words;
}

} // namespace settings

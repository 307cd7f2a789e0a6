/*
 * Turns the bytes of a language pack into key and value pairs and answers the questions around it:
 * which tags to try, which archive names to open, what a key stands for and whether a translation
 * keeps its format. ParsePack takes a pack whole or throws Damaged; it does not judge the keys,
 * which is left to ClassifyKey and IsKnownKey. ClassifyKey and KnownKeys draw on the same tables
 * of buttons and texts, so a new kind of key has to be added to both. The functions keep no state
 * between calls.
 */
#include "LanguagePack.h"

#include "Collection.h"

#include "TextFormat.h"

#include "CodePage.h"
#include "ExtraButtons.h"
#include "MenuLayout.h"
#include "PlayerTexts.h"

#include <cctype>
#include <cstring>

namespace lang {

namespace {

[[noreturn]] void Refuse(const std::string& why, size_t line)
{
    throw Damaged(line ? "line " + std::to_string(line) + ": " + why : why);
}

// Read from left to right, taking both characters of an escape at once, so \\n gives a backslash
// and an n, not a line break. An unknown escape such as \q, or a backslash at the very end, stays
// as written.
std::string Unescape(const std::string& raw)
{
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            if (next == 'n' || next == 't' || next == 's' || next == '\\') {
                out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 's' ? ' ' : '\\';
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

// The first match wins. The pointer leads into `values`, so it holds only while the pack lives and
// its list is not changed.
const std::string* Pack::Find(const std::string& key) const
{
    for (const auto& [name, value] : values) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

// The size is checked before the bytes are copied, and the checks of the whole text come before
// the first line is read.
Pack ParsePack(const void* data, size_t size)
{
    if (size > kMaxPackBytes)
        Refuse("the pack is larger than 64 KiB", 0);
    std::string text(static_cast<const char*>(data), size);
    // Left in place, the mark would become part of the first key, which then would match nothing.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    if (text.find('\0') != std::string::npos)
        Refuse("the pack holds a zero byte", 0);
    if (!core::IsUtf8(text))
        Refuse("the pack is not UTF-8", 0);
    Pack pack;
    size_t lineNumber = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Without a line feed at the end this passes the text's size by one, which ends the loop.
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = Trim(line);
        // Tested on the trimmed line, so a comment may be indented.
        if (trimmed.empty() || trimmed[0] == ';')
            continue;
        // Only the first '=' divides: "a=b=c" has the key "a" and the value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            Refuse("a line without '='", lineNumber);
        const std::string key = Trim(line.substr(0, equals));
        if (key.empty())
            Refuse("a value without a key", lineNumber);
        // Trimmed first and unescaped after, so a blank written as \s is still there at either
        // end.
        const std::string value = Unescape(Trim(line.substr(equals + 1)));
        // Counts the bytes after unescaping; exactly 2048 are still accepted.
        if (value.size() > kMaxValueBytes)
            Refuse("a value longer than 2 KiB", lineNumber);
        // Checked before adding, so the 257th line with a key is refused. A repeated key counts
        // again, since every pair is stored.
        if (pack.values.size() == kMaxKeys)
            Refuse("more than 256 keys", lineNumber);
        pack.values.emplace_back(key, value);
    }
    return pack;
}

// Each entry is all that stands between the '%' and the conversion's end, so "%d%% of %s" gives
// "d" and "s". ConversionEnd has to give a place behind i, or the loop would not move on.
std::vector<std::string> Conversions(const std::string& text)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        const size_t end = texts::ConversionEnd(text, i);
        if (text.compare(i, 2, "%%") != 0)
            found.push_back(text.substr(i + 1, end - i - 1));
        i = end;
    }
    return found;
}

bool SameConversions(const std::string& original, const std::string& translation)
{
    return Conversions(original) == Conversions(translation);
}

// The language is read as letters and the region as letters or digits, and the whole text must be
// used up. "es_419" gives "es-419"; "zh-Hant-TW" gives "", as "HANT" is no region and more follows
// it.
std::string CanonicalTag(const std::string& tag)
{
    std::string language, region;
    size_t i = 0;
    // The cast matters: the character tests are undefined for negative values, which bytes from 80
    // up have where char is signed.
    while (i < tag.size() && std::isalpha(static_cast<unsigned char>(tag[i])))
        language += core::LowerAscii(tag[i++]);
    if (language.size() < 2 || language.size() > 3)
        return "";
    if (i == tag.size())
        return language;
    if (tag[i] != '-' && tag[i] != '_')
        return "";
    ++i;
    while (i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])))
        region += core::UpperAscii(tag[i++]);
    const bool letters = region.size() == 2 &&
                         std::isalpha(static_cast<unsigned char>(region[0])) &&
                         std::isalpha(static_cast<unsigned char>(region[1]));
    const bool digits = region.size() == 3 && std::isdigit(static_cast<unsigned char>(region[0])) &&
                        std::isdigit(static_cast<unsigned char>(region[1])) &&
                        std::isdigit(static_cast<unsigned char>(region[2]));
    // An empty region fails too, so "en-" is no tag although "en" is one.
    if (i != tag.size() || !(letters || digits))
        return "";
    return language + "-" + region;
}

// The list is empty for a text that is no tag, and has a single entry when there is no region.
std::vector<std::string> Candidates(const std::string& tag)
{
    const std::string canonical = CanonicalTag(tag);
    std::vector<std::string> tags;
    if (canonical.empty())
        return tags;
    tags.push_back(canonical);
    const size_t dash = canonical.find('-');
    if (dash != std::string::npos)
        tags.push_back(canonical.substr(0, dash));
    return tags;
}

std::string PackEntryName(const std::string& tag)
{
    return "lang\\" + tag + ".txt";
}

std::string PictureEntryName(const std::string& tag, const std::string& name)
{
    return "lang\\" + tag + "\\" + name;
}

std::vector<PictureSource> PictureSources(const std::string& tag, const std::string& name,
                                          bool larger)
{
    std::vector<PictureSource> sources;
    // An empty tag gives an empty first base, which is passed over. With "de", "back.png" and
    // larger set there are four sources, the two of lang\de first; with no tag and larger unset,
    // just the picture itself.
    for (const std::string& base :
         {tag.empty() ? std::string() : PictureEntryName(tag, name), name}) {
        if (base.empty())
            continue;
        if (larger)
            sources.push_back({menu::LargerPicture(base), 200});
        sources.push_back({base, 100});
    }
    return sources;
}

// Keys are compared exactly, case included. Title comes first, then the program's texts, and only
// then the names of buttons and prerequisites; a key found nowhere keeps the kind Unknown.
KeyRole ClassifyKey(const std::string& key)
{
    KeyRole role;
    if (key == "Title") {
        role.kind = KeyRole::Kind::Title;
    } else if (const texts::TextEntry* entry = texts::FindEntry(key.c_str())) {
        role.kind = KeyRole::Kind::Text;
        role.index = static_cast<int>(entry->id);
    } else {
        for (int n = 0; n < menu::kButtonCount; ++n) {
            if (key == menu::kButtons[n].nameSetting) {
                role.kind = KeyRole::Kind::ButtonName;
                role.index = n;
            }
        }
        // The publisher's own buttons' names: Button1Name .. Button8Name; the runtimes':
        // Prerequisite1Name ...
        for (int n = 0; n < extra::kMaxButtons; ++n) {
            // Key names count from 1 and the index from 0: Button1Name gives index 0.
            if (key == extra::NameKey(n + 1)) {
                role.kind = KeyRole::Kind::ExtraButtonName;
                role.index = n;
            }
        }
        for (int n = 0; n < collection::kMaxPrerequisites; ++n) {
            if (key == collection::PrerequisiteNameKey(n + 1)) {
                role.kind = KeyRole::Kind::PrerequisiteName;
                role.index = n;
            }
        }
    }
    return role;
}

bool IsKnownKey(const std::string& key)
{
    return ClassifyKey(key).kind != KeyRole::Kind::Unknown;
}

// Entries built with `false` are those a disc may lack; the numbered names are listed up to their
// maximum, whether a disc uses them or not.
std::vector<KnownKey> KnownKeys()
{
    std::vector<KnownKey> keys = {{"Title", ""}};
    for (const menu::Button& button : menu::kButtons) {
        keys.push_back({button.nameSetting, core::UpperAscii(button.key)});
    }
    for (const texts::TextEntry& entry : texts::kTexts)
        keys.push_back({entry.key, entry.english});
    for (int n = 1; n <= extra::kMaxButtons; ++n)
        keys.push_back({extra::NameKey(n), "", false});
    for (int n = 1; n <= collection::kMaxPrerequisites; ++n)
        keys.push_back({collection::PrerequisiteNameKey(n), "", false});
    return keys;
}

// The Japanese text is the original that translations are measured against, not the English one
// that KnownKeys lists.
const char* FormatOriginal(const std::string& key)
{
    const texts::TextEntry* entry = texts::FindEntry(key.c_str());
    return entry ? entry->japanese : nullptr;
}

} // namespace lang

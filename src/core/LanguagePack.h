#pragma once

// A language pack: one player's language for everything the menu shows, read from the disc's
// archive as lang\<tag>.txt (pictures of its own as lang\<tag>\<name>). The text is UTF-8,
// with or without a byte-order mark: lines of Key=Value, blank lines, and comment lines that
// start with ';'. Blanks around keys and values are dropped; in a value, \n is a line break,
// \t a tab, \s a blank that stays (at either end) and \\ a backslash.
//
// Hostile input: at most 64 KiB a pack, 2 KiB a value, 256 lines with a key; invalid UTF-8, a
// zero byte or a line that is neither is refused whole.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lang {

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr size_t kMaxPackBytes = 64 * 1024;
constexpr size_t kMaxValueBytes = 2048;
constexpr size_t kMaxKeys = 256;

struct Pack {
    // In the pack's order; a key stated twice keeps its first value (Find).
    std::vector<std::pair<std::string, std::string>> values;
    const std::string* Find(const std::string& key) const;
};

// Throws Damaged, saying why and on which line.
Pack ParsePack(const void* data, size_t size);

// The printf conversions of a text in order ("s", "x", "lu"); "%%" is none.
std::vector<std::string> Conversions(const std::string& text);
// A translation may stand for the original only with the same conversions in the same order:
// the program passes exactly the original's arguments.
bool SameConversions(const std::string& original, const std::string& translation);

// "de-AT" from "de_at", "DE-AT" or "de-AT"; "" when the text is no language tag (two or three
// letters, then an optional region of two letters or three digits).
std::string CanonicalTag(const std::string& tag);
// The tags to try for a player's language, most exact first: "pt-BR", then "pt".
std::vector<std::string> Candidates(const std::string& tag);

std::string PackEntryName(const std::string& tag);                             // lang\de.txt
std::string PictureEntryName(const std::string& tag, const std::string& name); // lang\de\back.png
// Where a picture may come from, in the order the menu, preview and check try them: the
// player's language's own 2x form, its own picture, the disc's 2x form, the disc's picture. The
// 2x forms only on a screen above 100 %; the language's only with a tag. A language's own
// picture so wins over the disc's default 2x one (drawn at the scale).
struct PictureSource {
    std::string entry; // the name to open
    int scale;         // the picture's own: 100, or 200 for a 2x form
};
std::vector<PictureSource> PictureSources(const std::string& tag, const std::string& name,
                                          bool larger);

// What a pack's key stands for: the one rule for the program, paktool's check and its list.
struct KeyRole {
    enum class Kind {
        Unknown,
        Title,
        Text,
        ButtonName,
        ExtraButtonName,
        PrerequisiteName
    } kind = Kind::Unknown;
    // Text: the text's id; ButtonName: 0 .. 4; ExtraButtonName, PrerequisiteName: 0 .. 7
    int index = 0;
};
KeyRole ClassifyKey(const std::string& key);
// The keys a pack may hold: Title, the five buttons' names and the program's texts.
bool IsKnownKey(const std::string& key);

struct KnownKey {
    std::string key;
    std::string english;   // the program's English words; "" for the disc's own (Title ...)
    bool everyPack = true; // false for the publisher's buttons' names, which a disc may lack
};
// Every key in this order: Title, the five buttons' names, the program's texts, the
// publisher's buttons' names.
std::vector<KnownKey> KnownKeys();
// The original a value of the key must keep the conversions of; null for keys that are no
// format (the title, the buttons' names).
const char* FormatOriginal(const std::string& key);

} // namespace lang

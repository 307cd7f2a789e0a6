/*
 * Reads, looks up and rewrites key=value settings in a text held in memory. VisitKeyLines is the
 * one reader: it walks the lines that count for a section and hands each key line to a callback,
 * and FindValue, FindValues and SetValue are callbacks on top of it. AddValue, HasSection and
 * RemoveSection scan for headers by themselves, each with its own idea of where a header may
 * stand. The editing functions leave their input alone and give back a new string. All scans step
 * through Text, so the caller's TextRules decide where a character ends and which names are equal.
 */
#include "IniText.h"

#include "CodePage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace ini {

namespace {

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// A view that owns nothing: the bytes and the rules must outlive it, and a string that changes its
// buffer needs a new Text. Positions given to it must be the start of a character, since a scan
// begun on a trail byte would take that byte for a character of its own.
class Text {
public:
    Text(const char* text, size_t length, const TextRules& rules)
        : text(text), length(length), rules(rules)
    {
    }

    // The start of the character behind p.
    size_t Next(size_t p) const
    {
        // Staying at length rather than passing it lets every caller loop on "p < length" and lets
        // Next be called on the end itself.
        if (p >= length)
            return length;
        // A lead byte is joined with the byte behind it only if there is one and it is not zero; a
        // cut-off character at the end counts as one byte. In code page 932 the bytes 83 5B are
        // one character, so the 5B is not mistaken for '['.
        if (rules.isLead(static_cast<unsigned char>(text[p])) && p + 1 < length && text[p + 1])
            return p + 2;
        return p + 1;
    }

    // The first character c at or behind `from`, before `end`; `previous` gets the start of
    // the character before it (or from when it is the first one looked at).
    size_t Find(char c, size_t from, size_t end, size_t* previous = nullptr) const
    {
        // With the match at `from` itself, previous becomes `from`, not the character before it,
        // which was never looked at.
        size_t last = from;
        for (size_t p = from; p < end; p = Next(p)) {
            // Only a character of one byte can match, so a two-byte character whose first byte
            // happened to equal c is passed over.
            if (text[p] == c && Next(p) == p + 1) {
                if (previous)
                    *previous = last;
                return p;
            }
            last = p;
        }
        return std::string::npos;
    }

    // start must not lie behind end: the length is an unsigned difference and would wrap to a huge
    // number.
    bool Equal(size_t start, size_t end, const char* other) const
    {
        return rules.equalIgnoringCase(text + start, end - start, other, std::strlen(other));
    }

    const char* text;
    size_t length;
    const TextRules& rules;
};

// `find` must be exactly two bytes long, as both the comparison and the step over a match count on
// 2. Pieces between matches are copied to a second string, and s is changed only at the end
// because t still points into its bytes.
void ReplaceAll(std::string& s, const char* find, char with, const TextRules& rules)
{
    const Text t(s.data(), s.size(), rules);
    std::string out;
    size_t copied = 0;
    bool found = false;
    for (size_t p = 0; p < s.size();) {
        // Tested only at the start of a character, so a trail byte equal to a backslash starts no
        // escape. A doubled backslash has no meaning here: in \\n the first backslash stays and
        // the second one with the n is replaced.
        if (s.compare(p, 2, find) == 0) {
            out.append(s, copied, p - copied);
            out += with;
            p += 2;
            copied = p;
            found = true;
        } else {
            p = t.Next(p);
        }
    }
    if (!found)
        return;
    out.append(s, copied, std::string::npos);
    s.swap(out);
}

// Lengths are compared in bytes and must match first, so neither string needs a closing zero.
bool FoldedEqual(const char* a, size_t aLength, const char* b, size_t bLength)
{
    if (aLength != bLength)
        return false;
    for (size_t i = 0; i < aLength; ++i) {
        if (core::LowerAscii(a[i]) != core::LowerAscii(b[i]))
            return false;
    }
    return true;
}

} // namespace

// The object is made on the first call and lives until the program ends, which lets Text and the
// callers keep a reference to it.
const TextRules& Cp932Rules()
{
    static const TextRules rules{core::IsCp932LeadByte, FoldedEqual};
    return rules;
}

const TextRules& Utf8Rules()
{
    static const TextRules rules{[](unsigned char) { return false; }, FoldedEqual};
    return rules;
}

// Each round takes one line from `at`. Nothing is skipped until a header of another section is
// met, which is how lines before the first header come to belong to every section. A section that
// appears twice is visited twice, in text order.
bool VisitKeyLines(const char* text, size_t length, const char* section, const TextRules& rules,
                   const std::function<bool(const KeyLine&)>& visit, Escapes escapes)
{
    // The text ends at its first zero byte, as the program's strings do.
    length = static_cast<size_t>(std::find(text, text + length, '\0') - text);
    const Text t(text, length, rules);
    // Skipping a section may go on inside the header line just read ("[[a" starts again at
    // its second bracket): what was found of that line is kept, so that every byte is
    // scanned a bounded number of times and reading stays linear.
    size_t scannedStart = std::string::npos, scannedEnd = 0, scannedLast = 0;
    // The last search for ']': where it began and what it found. closeAt is npos when that search
    // found none, so closeFrom alone tells whether there was a search on this line.
    size_t closeFrom = std::string::npos, closeAt = std::string::npos;
    size_t at = 0;
    for (;;) {
        // A run of line breaks is passed at once, so empty lines never reach the code below.
        size_t line = at;
        while (line < length && IsLineBreak(text[line]))
            ++line;
        if (line >= length)
            return false;
        size_t lineEnd, lastChar;
        // Inside a line that was already measured, its end and last character still hold. For
        // "[[a" the first round measures 0 to 3, and the second, starting at 1, takes those
        // numbers over.
        if (scannedStart != std::string::npos && line > scannedStart && line < scannedEnd) {
            lineEnd = scannedEnd;
            lastChar = scannedLast;
        } else {
            lineEnd = line;
            lastChar = line;
            while (lineEnd < length && !IsLineBreak(text[lineEnd])) {
                lastChar = lineEnd;
                lineEnd = t.Next(lineEnd);
            }
            scannedStart = line;
            scannedEnd = lineEnd;
            scannedLast = lastChar;
            closeFrom = std::string::npos;
        }
        // The next round starts behind this line unless a header of another section moves `at`
        // below.
        at = lineEnd;

        if (text[line] == '[') {
            const size_t nameStart = line + 1;
            // The earlier search still answers this one if it began at or before nameStart and its
            // bracket is not behind us; having found none also stays true for every later start on
            // the line.
            if (closeFrom == std::string::npos || nameStart < closeFrom ||
                (closeAt != std::string::npos && closeAt < nameStart)) {
                closeAt = t.Find(']', nameStart, lineEnd);
                closeFrom = nameStart;
            }
            size_t nameEnd = closeAt;
            // Without ']' the last character is left out of the name: "[abcd" names the section
            // "abc". For "[" or "[a" the name is empty, and the clamp keeps its end from falling
            // before its start.
            if (nameEnd == std::string::npos)
                nameEnd = lastChar < nameStart ? nameStart : lastChar;
            if (t.Equal(nameStart, nameEnd, section))
                continue;
            // Skip the section: go on just before the next bracket anywhere in the text. The
            // place must lie behind this line's start, or a header such as [[notes] would be
            // read again and again.
            size_t previous = 0;
            // The search runs over the whole rest of the text, not only line starts. When "B" is
            // wanted from "[A]", "k=x[y", "z=1", it stops at the bracket in "x[y"; reading goes on
            // at the x, that piece has no separator, and z=1 is then visited although it stands
            // below [A].
            size_t next = t.Find('[', nameStart, length, &previous);
            while (next != std::string::npos && previous <= line)
                next = t.Find('[', t.Next(next), length, &previous);
            if (next == std::string::npos)
                return false;
            at = previous;
            continue;
        }
        if (text[line] == '\'')
            continue;

        // The escapes work on a copy, so lineStart still counts bytes of the text the caller
        // passed.
        std::string keyLine(text + line, lineEnd - line);
        // Done before the line is split, so an escaped tab cuts like a real one: k=a\tb gives the
        // value "a" with Apply, and the whole a\tb with Raw.
        if (escapes == Escapes::Apply) {
            ReplaceAll(keyLine, "\\n", '\n', rules);
            ReplaceAll(keyLine, "\\t", '\t', rules);
        }
        // Made only after the replacements, which may give keyLine another buffer.
        const Text k(keyLine.data(), keyLine.size(), rules);
        size_t start = 0;
        while (start < keyLine.size() && keyLine[start] == '\t')
            ++start;
        // A blank does not end the key: "Key = v" has the key "Key " with its blank, which does
        // not equal "Key".
        size_t separator = start;
        while (separator < keyLine.size() && keyLine[separator] != '\t' &&
               keyLine[separator] != '=')
            separator = k.Next(separator);
        // A line without a separator, or one that begins with it, is no setting and is passed over
        // silently.
        if (separator >= keyLine.size() || separator == start)
            continue;
        // All separators in a row are dropped, so "k== x" has the value "x" and a value can never
        // begin with '=' or a blank. Blanks at its end stay.
        size_t value = separator;
        while (value < keyLine.size() &&
               (keyLine[value] == '\t' || keyLine[value] == ' ' || keyLine[value] == '='))
            ++value;
        size_t valueEnd = k.Find('\t', value, keyLine.size());
        if (valueEnd == std::string::npos)
            valueEnd = keyLine.size();
        KeyLine found{keyLine.substr(start, separator - start),
                      keyLine.substr(value, valueEnd - value), line};
        if (visit(found))
            return true;
    }
}

// A line with the key but no value does not end the search, so a later one can still supply it.
// `value` is left as it was when nothing is found.
bool FindValue(const char* text, size_t length, const char* section, const char* key,
               const TextRules& rules, std::string& value, Escapes escapes)
{
    return VisitKeyLines(
        text, length, section, rules,
        [&](const KeyLine& line) {
            if (line.value.empty() ||
                !rules.equalIgnoringCase(line.key.data(), line.key.size(), key, std::strlen(key)))
                return false;
            value = line.value;
            return true;
        },
        escapes);
}

// `values` must have room for count strings; they are cleared first, so no old text survives for a
// key that is missing.
bool FindValues(const char* text, size_t length, const char* section, const char* const* keys,
                size_t count, const TextRules& rules, std::string* values, Escapes escapes)
{
    std::vector<char> found(count, 0);
    size_t left = count;
    bool any = false;
    for (size_t i = 0; i < count; ++i)
        values[i].clear();
    VisitKeyLines(
        text, length, section, rules,
        [&](const KeyLine& line) {
            if (line.value.empty())
                return false;
            for (size_t i = 0; i < count; ++i) {
                // A filled key is not compared again, which makes its first non-empty value win.
                if (!found[i] && rules.equalIgnoringCase(line.key.data(), line.key.size(), keys[i],
                                                         std::strlen(keys[i]))) {
                    values[i] = line.value;
                    found[i] = 1;
                    any = true;
                    --left;
                    break;
                }
            }
            // The walk ends as soon as the last open key is filled; its own result would say only
            // whether all were found, hence the separate `any`.
            return left == 0;
        },
        escapes);
    return any;
}

// The section is looked for only to place a NUL entry; another key gets a new block even where the
// section exists.
std::string AddValue(const std::string& content, const char* section, const char* key,
                     const char* value, const TextRules& rules)
{
    const bool nulKey = rules.equalIgnoringCase(key, std::strlen(key), "NUL", 3);
    const Text t(content.data(), content.size(), rules);
    size_t match = std::string::npos;
    for (size_t p = 0; p < content.size();) {
        // Brackets are taken anywhere in the text, not only at the start of a line, and a name may
        // run on over line breaks up to its ']'.
        const size_t open = t.Find('[', p, content.size());
        if (open == std::string::npos)
            break;
        const size_t close = t.Find(']', open + 1, content.size());
        // A header that is never closed takes all the rest of the text as its name, and the search
        // ends there.
        const size_t nameEnd = close == std::string::npos ? content.size() : close;
        if (t.Equal(open + 1, nameEnd, section)) {
            match = nameEnd;
            break;
        }
        if (close == std::string::npos)
            break;
        p = close + 1;
    }

    std::string out = content;
    if (match != std::string::npos && nulKey) {
        // Behind the header's line and the line breaks that follow it; a header on the last
        // line without a line break gets one first.
        size_t at = t.Next(match);
        while (at < content.size() && !IsLineBreak(content[at]))
            at = t.Next(at);
        // False when the text ends on the header's line, so the new entry must bring a line break
        // in front.
        const bool crossed = at < content.size();
        while (at < content.size() && IsLineBreak(content[at]))
            ++at;
        std::string line = std::string(crossed ? "" : "\r\n") + key + "=" + value + "\r\n";
        // New entries go above the old ones: "[rename]", "A=B" becomes "[rename]", "NUL=x", "A=B".
        // Blank lines below the header end up above the new entry.
        out.insert(at, line);
        return out;
    }
    // The last line is closed if need be and one more break leaves an empty line: "a=1" is
    // followed by a blank line, then [s] and k=v. The block itself ends without a line break.
    if (!out.empty()) {
        if (!IsLineBreak(out.back()))
            out += "\r\n";
        out += "\r\n";
    }
    out += std::string("[") + section + "]\r\n" + key + "=" + value;
    return out;
}

// A null value counts as an empty one.
bool IsSwitchOn(const char* value, bool* known, bool unset)
{
    std::string word = core::LowerAscii(std::string(value ? value : ""));
    // With nothing but blanks the search gives npos, and erasing that many empties the word. On
    // the next line npos + 1 wraps to 0, which is harmless on an empty word.
    word.erase(0, word.find_first_not_of(" \t"));
    word.erase(word.find_last_not_of(" \t") + 1);
    if (word.empty()) {
        // Nothing stated is a known answer, so a caller that warns about unknown words stays quiet
        // here.
        if (known)
            *known = true;
        return unset;
    }
    static const char* const on[] = {"1", "yes", "true", "on"};
    static const char* const off[] = {"0", "no", "false", "off"};
    bool isKnown = false;
    bool result = false;
    for (const char* w : on)
        if (word == w)
            isKnown = result = true;
    for (const char* w : off)
        if (word == w)
            isKnown = true;
    if (known)
        *known = isKnown;
    return result;
}

// The value is checked before anything else, so a refusal (std::invalid_argument) leaves nothing
// half done. The reader then decides which line is replaced, so that the new value is the one a
// later read finds.
std::string SetValue(const std::string& content, const char* section, const char* key,
                     const std::string& value, const TextRules& rules)
{
    const Text v(value.data(), value.size(), rules);
    if (v.Find('[', 0, value.size()) != std::string::npos)
        throw std::invalid_argument("a value may not hold '[': after another section the menu "
                                    "reads on from the next '[' as a new section");
    for (const char c : {'\r', '\n', '\t'})
        if (v.Find(c, 0, value.size()) != std::string::npos)
            throw std::invalid_argument("a value may not hold a line break or a tab");
    const Text t(content.data(), content.size(), rules);
    // An empty text, or one without any LF, gets CRLF; a single CRLF anywhere is enough to choose
    // it too.
    const std::string lineBreak =
        content.find("\r\n") != std::string::npos || content.find('\n') == std::string::npos
            ? "\r\n"
            : "\n";
    auto lineEndOf = [&](size_t at) {
        while (at < content.size() && !IsLineBreak(content[at]))
            at = t.Next(at);
        return at;
    };
    // The section's header line: a line that begins with '[' and names it up to ']'.
    size_t header = std::string::npos;
    for (size_t line = 0; line < content.size();) {
        const size_t end = lineEndOf(line);
        if (content[line] == '[') {
            // Stricter than the reader: the ']' must stand on the same line, so an unclosed header
            // is not taken as a place to insert at.
            const size_t close = t.Find(']', line + 1, end);
            if (close != std::string::npos && t.Equal(line + 1, close, section)) {
                header = line;
                break;
            }
        }
        line = end;
        while (line < content.size() && IsLineBreak(content[line]))
            ++line;
    }
    // The line the reader takes: the first of the key with a value, wherever it stands (a line
    // before the first header belongs to every section); else the key's first line in the
    // section, which the new value makes the one it takes.
    size_t found = std::string::npos, firstInSection = std::string::npos,
           lastLine = std::string::npos;
    // The offsets it reports are used on `content` directly below, which works because both calls
    // see the same bytes.
    VisitKeyLines(
        content.data(), content.size(), section, rules,
        [&](const KeyLine& line) {
            // Lines before the header also reach this visit; they may hold the value to replace
            // but must not decide where a new line goes.
            const bool inSection = header != std::string::npos && line.lineStart > header;
            if (inSection)
                lastLine = line.lineStart;
            if (!rules.equalIgnoringCase(line.key.data(), line.key.size(), key, std::strlen(key)))
                return false;
            if (inSection && firstInSection == std::string::npos)
                firstInSection = line.lineStart;
            if (!line.value.empty() && found == std::string::npos)
                found = line.lineStart;
            // Never stops early: lastLine has to end up as the last key line, even when the
            // section has several blocks.
            return false;
        },
        Escapes::Raw);
    if (found == std::string::npos)
        found = firstInSection;
    // Neither a header nor a line to change: "a=1" becomes "a=1", "[s]", "k=v", each with a line
    // break and no empty line between.
    if (header == std::string::npos && found == std::string::npos) {
        std::string out = content;
        if (!out.empty() && !IsLineBreak(out.back()))
            out += lineBreak;
        return out + "[" + section + "]" + lineBreak + key + "=" + value + lineBreak;
    }
    std::string out = content;
    // The same steps as the reader's, but on the original bytes, to find the exact span of the old
    // value. What follows a tab stays: "k=old", a tab and "note" keeps the tab and "note" behind
    // "k=new".
    if (found != std::string::npos) {
        // Past leading tabs and the key, then every tab, blank and '=': the value, up to the
        // next tab or the line's end.
        size_t at = found;
        while (at < content.size() && content[at] == '\t')
            ++at;
        while (at < content.size() && content[at] != '\t' && content[at] != '=' &&
               !IsLineBreak(content[at]))
            at = t.Next(at);
        while (at < content.size() &&
               (content[at] == '\t' || content[at] == ' ' || content[at] == '='))
            ++at;
        size_t end = at;
        while (end < content.size() && content[end] != '\t' && !IsLineBreak(content[end]))
            end = t.Next(end);
        // A line of the key alone ("Key") gets its '='.
        const bool hasEquals = content.find('=', found) < at;
        // If only a tab parted key and value, the '=' is put in behind the tab, and the reader
        // skips both. An '=' further on, in the value or on a later line, lies at or behind `at`
        // and does not count.
        out.replace(at, end - at, (hasEquals ? "" : "=") + value);
        return out;
    }
    // Behind the section's last key line (or its header), with its line break.
    size_t insertAt = lineEndOf(lastLine == std::string::npos ? header : lastLine);
    std::string line = key + std::string("=") + value;
    if (insertAt >= content.size()) {
        // The text ends on that line: a break first.
        return out + (content.empty() || IsLineBreak(content.back()) ? "" : lineBreak) + line +
               lineBreak;
    }
    // Past this line's own break (CRLF as one).
    if (content[insertAt] == '\r' && insertAt + 1 < content.size() && content[insertAt + 1] == '\n')
        insertAt += 2;
    else
        ++insertAt;
    // Here a line break follows the place of insertion's line and has been stepped over, so the
    // new line only needs one at its own end.
    out.insert(insertAt, line + lineBreak);
    return out;
}

namespace {

// Each line's start and end (past its line break), and whether it is a header of the section.
template <typename Visit>
void ForEachLine(const std::string& content, const char* section, const TextRules& rules,
                 Visit visit)
{
    const Text t(content.data(), content.size(), rules);
    for (size_t line = 0; line < content.size();) {
        size_t end = line;
        while (end < content.size() && !IsLineBreak(content[end]))
            end = t.Next(end);
        // Any line beginning with '[' is a header, even one without ']'; such a line can end a
        // section but is never a header of ours.
        bool header = false, ours = false;
        if (content[line] == '[') {
            header = true;
            const size_t close = t.Find(']', line + 1, end);
            ours = close != std::string::npos && t.Equal(line + 1, close, section);
        }
        // Only one line break is taken, with CRLF as one, so an empty line is visited as a line of
        // its own and the visited ranges join up to the whole text without a gap.
        size_t next = end;
        if (next < content.size() && content[next] == '\r')
            ++next;
        if (next < content.size() && content[next] == '\n')
            ++next;
        if (next == end && next < content.size())
            ++next; // a lone line break of another kind
        visit(line, next, header, ours);
        line = next;
    }
}

} // namespace

// Only a header at the start of a line and closed on it counts, the same test as SetValue's.
bool HasSection(const std::string& content, const char* section, const TextRules& rules)
{
    bool found = false;
    ForEachLine(content, section, rules, [&](size_t, size_t, bool, bool ours) { found |= ours; });
    return found;
}

// `inside` is set anew at every header, so all blocks of the section go, and lines before the
// first header stay. Removing A from "x=1", "[A]", "k=1", "[B]" leaves "x=1", "[B]".
std::string RemoveSection(const std::string& content, const char* section, const TextRules& rules)
{
    std::string out;
    bool inside = false;
    ForEachLine(content, section, rules, [&](size_t start, size_t end, bool header, bool ours) {
        if (header)
            inside = ours;
        if (!inside)
            out.append(content, start, end - start);
    });
    return out;
}

} // namespace ini

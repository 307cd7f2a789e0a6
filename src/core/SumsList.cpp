/*
 * Turns the sums list from text into entries and back. ParseList walks the text line by line,
 * splits each into digest and path, puts the path through IsListPath and throws Damaged at the
 * first fault, so a caller gets the whole list or nothing. WriteList goes the other way and checks
 * nothing: its entries must already meet those rules for ParseList to take the text back.
 */
#include "SumsList.h"

#include "CodePage.h"
#include "WindowsNames.h"

#include <algorithm>
#include <set>

namespace sums {

bool IsListPath(const std::string& path)
{
    if (path.empty() || path.size() > 1024 || !core::IsUtf8(path))
        return false;
    size_t start = 0;
    // The <= gives one more round behind a closing slash: for "a/" start becomes 2, the part is
    // empty and the path is refused.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        // What Windows would open as another file or as a device (nul, COM1, docs/NUL.txt,
        // setup.exe. or SETUP.EXE with blanks behind) is no file of the disc's.
        if (part.empty() || part == "." || part == ".." || !names::WindowsNameProblem(part).empty())
            return false;
        start = end + 1;
    }
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':')
            return false;
    }
    return true;
}

std::vector<Entry> ParseList(const void* data, size_t size)
{
    if (size > kMaxListBytes)
        throw Damaged("larger than 16 MiB");
    const std::string text(static_cast<const char*>(data), size);
    std::vector<Entry> entries;
    std::set<std::string> seen;
    size_t number = 0;
    for (size_t at = 0; at < text.size();) {
        ++number;
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Behind a final LF, at equals the size and the loop ends, so that LF starts no empty
        // line. Without one, at ends one past the size.
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.empty())
            throw Damaged(where + "an empty line");
        if (entries.size() == kMaxEntries)
            throw Damaged("more than 100,000 lines");
        // Digits, blank and mark take 66 bytes, so 67 leaves at least one for the name.
        if (line.size() < 67 || line[64] != ' ' || (line[65] != '*' && line[65] != ' '))
            throw Damaged(where + "not 64 hex digits, a blank and a name");
        Entry e;
        e.digest = line.substr(0, 64);
        for (char& c : e.digest) {
            c = core::LowerAscii(c);
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                throw Damaged(where + "the sum is not 64 hex digits");
        }
        e.path = line.substr(66);
        if (!IsListPath(e.path))
            throw Damaged(where + "a name that does not lie inside the disc, or that Windows "
                                  "would read as another file or a device");
        // Only the folded form goes into seen: Setup.exe and SETUP.EXE clash, while the entry
        // keeps its own spelling.
        if (!seen.insert(core::LowerAscii(e.path)).second)
            throw Damaged(where + e.path + " is listed twice");
        entries.push_back(std::move(e));
    }
    // A list that names nothing proves nothing of the disc: it is damaged, not passed.
    if (entries.empty())
        throw Damaged("it names no file");
    return entries;
}

std::string WriteList(std::vector<Entry> entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.path < b.path; });
    std::string text;
    for (const Entry& e : entries)
        text += e.digest + " *" + e.path + "\n";
    return text;
}

} // namespace sums

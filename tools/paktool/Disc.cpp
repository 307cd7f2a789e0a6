#include "Disc.h"

#include "graphics/PictureCodec.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return s;
}

std::string ReadLoose(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A loose file of that name, found the way Windows finds it: without regard to case.
std::optional<fs::path> LooseFile(const std::string& folder, const std::string& name)
{
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (Lower(item.path().filename().string()) == Lower(name))
            return item.path();
    }
    return std::nullopt;
}

// The first c at a character boundary at or behind `from` (0x5B, 0x5C and 0x5D may be the
// trail byte of a double-byte character of code page 932).
size_t FindChar(const std::string& s, char c, size_t from)
{
    for (size_t i = from; i < s.size();) {
        if (s[i] == c)
            return i;
        i += pak::IsCp932LeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
    }
    return std::string::npos;
}

void ReplaceAll(std::string& s, const std::string& find, const std::string& with)
{
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, find.size(), find) == 0) {
            s.replace(i, find.size(), with);
            i += with.size();
        } else {
            i += pak::IsCp932LeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
        }
    }
}

} // namespace

Disc::Disc(const std::string& folder) : folder(folder)
{
    std::vector<fs::path> paths;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (item.is_regular_file() && Lower(item.path().extension().string()) == ".pak")
            paths.push_back(item.path());
    }
    std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
        return Lower(a.filename().string()) < Lower(b.filename().string());
    });
    for (const fs::path& path : paths) {
        try {
            archives.push_back(pak::ReadArchive(path.string()));
        } catch (const pak::FormatError& e) {
            archiveErrors.push_back(e.what());
        }
    }
}

bool Disc::Exists(const std::string& name) const
{
    return LooseFile(folder, name).has_value();
}

std::optional<FoundFile> Disc::Find(const std::string& name) const
{
    if (auto loose = LooseFile(folder, name); loose && fs::is_regular_file(*loose))
        return FoundFile{ReadLoose(*loose), "disk", loose->filename().string()};
    for (const pak::Archive& archive : archives) {
        for (const pak::Entry& entry : archive.entries) {
            if (pak::NameMatches(entry.name, name)) {
                return FoundFile{pak::ReadEntryData(archive, entry),
                                 fs::path(archive.path).filename().string(), entry.name};
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> FindIniValue(const std::string& text, const std::string& section,
                                        const std::string& key)
{
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
            ++at;
        if (at >= text.size())
            break;
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end;
        if (line[0] == '[') {
            size_t close = FindChar(line, ']', 1);
            const std::string name =
                line.substr(1, (close == std::string::npos ? line.size() - 1 : close) - 1);
            if (Lower(name) == Lower(section))
                continue;
            const size_t next = FindChar(text, '[', at - line.size() + 1);
            if (next == std::string::npos)
                break;
            at = next;
            continue;
        }
        if (line[0] == '\'')
            continue;
        ReplaceAll(line, "\\n", "\n");
        ReplaceAll(line, "\\t", "\t");
        const size_t start = line.find_first_not_of('\t');
        const size_t separator = line.find_first_of("\t=", start);
        if (start == std::string::npos || separator == std::string::npos || separator == start)
            continue;
        if (Lower(line.substr(start, separator - start)) != Lower(key))
            continue;
        const size_t value = line.find_first_not_of("\t =", separator);
        if (value == std::string::npos)
            continue;
        return line.substr(value, line.find('\t', value) - value);
    }
    return std::nullopt;
}

std::optional<picture::RgbPicture> DecodeFromDisc(const Disc& disc, const std::string& name)
{
    const auto found = disc.Find(name);
    if (!found)
        return std::nullopt;
    try {
        picture::RgbPicture p = picture::DecodePicture(found->bytes);
        if (p.format.empty())
            return std::nullopt;
        return p;
    } catch (const picture::PngError&) {
        return std::nullopt;
    }
}

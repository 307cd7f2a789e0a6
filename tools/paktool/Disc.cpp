#include "Disc.h"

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
            size_t close = line.find(']');
            const std::string name =
                line.substr(1, (close == std::string::npos ? line.size() - 1 : close) - 1);
            if (Lower(name) == Lower(section))
                continue;
            const size_t next = text.find('[', at - line.size() + 1);
            if (next == std::string::npos)
                break;
            at = next;
            continue;
        }
        if (line[0] == '\'')
            continue;
        for (size_t p; (p = line.find("\\n")) != std::string::npos;)
            line.replace(p, 2, "\n");
        for (size_t p; (p = line.find("\\t")) != std::string::npos;)
            line.replace(p, 2, "\t");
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

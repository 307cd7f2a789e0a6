#pragma once

// A disc folder seen as the menu sees it: loose files first, then the .pak archives of the
// folder in name order, the first entry that begins with the requested name.

#include "archive/PakReader.h"
#include "graphics/RgbPicture.h"

#include <optional>
#include <string>
#include <vector>

struct FoundFile {
    std::string bytes;
    std::string from;       // "disk" or the archive's file name
    std::string entryName;  // the entry that matched (may be longer than the request)
};

class Disc {
public:
    explicit Disc(const std::string& folder);

    std::optional<FoundFile> Find(const std::string& name) const;
    bool Exists(const std::string& name) const;  // a loose file or folder
    const std::string& Folder() const { return folder; }
    const std::vector<pak::Archive>& Archives() const { return archives; }
    const std::vector<std::string>& ArchiveErrors() const { return archiveErrors; }

private:
    std::string folder;
    std::vector<pak::Archive> archives;
    std::vector<std::string> archiveErrors;
};

// The menu's reading of its settings: section and key compared without regard to case, the
// first match wins, lines before the first header belong to every section, \n and \t
// escapes, a value ends at a tab.
std::optional<std::string> FindIniValue(const std::string& text, const std::string& section,
                                        const std::string& key);

// A picture found and decoded as the menu would; nothing when it is missing or unreadable.
std::optional<picture::RgbPicture> DecodeFromDisc(const Disc& disc, const std::string& name);

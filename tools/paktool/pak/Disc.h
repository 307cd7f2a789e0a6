#pragma once

// A disc folder seen as the menu sees it, through the same core readers: loose files first,
// then the .pak archives of the folder in name order, the first entry that begins with the
// requested name.

#include "core/PakArchive.h"
#include "core/PakWriter.h"
#include "core/RgbPicture.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Every entry of one archive, for list, extract and check.
struct ArchiveListing {
    std::string path;
    pak::Header header;
    bool searched = false; // false: the menu finds nothing in it (header cut short, unknown
                           // version, empty directory)
    std::vector<pak::Entry> entries;
};

// Throws std::runtime_error when the file cannot be read, pak::Damaged when the menu would
// stop at its directory.
ArchiveListing ReadListing(const std::string& path);
// Why the menu finds nothing in an archive that is not searched.
std::string WhyNotSearched(const ArchiveListing& listing);
// One archive open for reading its entries. Throws std::runtime_error when it cannot be
// opened; Read throws pak::Damaged.
class ArchiveReader {
public:
    explicit ArchiveReader(const std::string& path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;
    std::string Read(const pak::Entry& entry);

private:
    FILE* file;
    std::unique_ptr<core::StreamSource> source;
};

// An archive of 2 GiB or more, which the menu passes over (lookup::kLargestArchive).
bool TooLargeForTheMenu(const std::string& path);

struct FoundFile {
    enum Status { Found, Missing, Damaged } status = Missing;
    std::string bytes;
    std::string from;      // "disk" or the archive's file name
    std::string entryName; // the entry that matched (may be longer than the request)
    std::string problem;   // for Damaged: what the archive's reader found
};

class Disc {
public:
    // Relaunched: the disc as the menu reads it after its relaunch (the usual start): only the
    // copied files, so no loose settings or pictures and no archive but install.pak. Direct:
    // as a menu started by hand inside the folder reads it.
    enum class View { Relaunched, Direct };
    // files: a folder whose files the disc will hold beside its own (the studio's source
    // files, which paktool disc copies), looked in after the disc folder; "" for none.
    explicit Disc(const std::string& folder, View view = View::Relaunched,
                  const std::string& files = "");

    // What OCFile::Open gives the menu for the name.
    FoundFile Find(const std::string& name) const;
    bool Exists(const std::string& name) const; // a loose file or folder
    // A loose file or folder at a path inside the disc folder ('\\' or '/' between parts),
    // found part by part as Windows finds it: its path here, or nothing.
    std::optional<std::string> LooseFileAt(const std::string& path) const;
    const std::string& Folder() const { return folder; }
    const std::string& FilesFolder() const { return files; }
    const std::vector<std::string>& ArchivePaths() const { return archives; }
    // The languages whose packs the archives hold (entries lang\<tag>.txt), as the menu asks
    // for them (canonical tags), each once and sorted; names that are no tag are left out.
    std::vector<std::string> LanguageTags() const;

private:
    std::string folder;
    View view;
    std::string files;
    std::vector<std::string> archives;
};

// The menu's own files: install.ini, back.png and the buttons' fifteen pictures.
std::vector<std::string> MenuFileNames();
// The pictures a language's folder may hold of its own: the menu's, the publisher's buttons'
// (from the settings, code page 932), and the 2x form of each, as the menu looks them up.
std::vector<std::string> LanguagePictureNames(const std::string& settings);

// .xdg-volume-info, which Linux desktops' file managers show a disc by (where game discs are
// played under Wine and Proton): its Name the product's Title (code page 932 in, UTF-8 out);
// "" when there is no title.
extern const char* const kVolumeInfoName;
std::string VolumeInfoText(const std::string& title932);

// A setting as the menu reads it from install.ini (nothing when the file is missing, damaged
// or does not hold the key).
std::optional<std::string> ReadSetting(const Disc& disc, const std::string& key);

// A picture found and decoded as the menu would; nothing when it is missing or unreadable.
std::optional<picture::RgbPicture> DecodeFromDisc(const Disc& disc, const std::string& name);

/*
 * Reads a disc folder the way the menu does: it lists archives, finds a file by name either loose
 * or inside an archive, and reads settings and pictures from what it finds. Disc::Find makes a
 * DiscFolder for each call and hands it to the shared look-up, which asks it for loose files and
 * archives; Find then takes the bytes from the path or open stream left in it. ReadSetting and
 * DecodeFromDisc go through Find, so they follow the same order of search. Find reports damaged
 * archives as a status, while ReadListing and ArchiveReader throw when an archive cannot be
 * opened.
 */
#include "pak/Disc.h"

#include "core/ExtraButtons.h"

#include "Common.h"

#include "core/FileLookup.h"
#include "core/LanguagePack.h"
#include "core/IniText.h"
#include "core/MenuLayout.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What cannot be read (a FIFO, a device, a folder) reads as nothing: never waited on.
std::string ReadLoose(const fs::path& path)
{
    // An empty result can therefore mean an empty file as well as an unreadable one.
    try {
        return ReadFile(path);
    } catch (const std::runtime_error&) {
        return std::string();
    }
}

// A loose file of that name, found the way Windows finds it: without regard to case.
std::optional<fs::path> LooseFile(const std::string& folder, const std::string& name)
{
    // With the error code, a folder that cannot be opened gives no items and so no match. Where
    // names differ only in case, the first one the system lists is taken.
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (LowerAscii(item.path().filename().string()) == LowerAscii(name))
            return item.path();
    }
    return std::nullopt;
}

// unique_ptr calls this only for a pointer that is not null, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File OpenArchive(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw std::runtime_error("cannot open " + path);
    return file;
}

} // namespace

// Throws when the file cannot be opened; an archive the menu would not search comes back with
// searched false, for WhyNotSearched to explain. There may be fewer entries than the header
// states, because the loop ends when Next does.
ArchiveListing ReadListing(const std::string& path)
{
    File file = OpenArchive(path);
    core::StreamSource source(file.get());
    ArchiveListing listing;
    listing.path = path;
    pak::Directory directory;
    listing.searched = directory.Open(source);
    listing.header = directory.GetHeader();
    pak::Entry entry;
    while (directory.Next(entry))
        listing.entries.push_back(entry);
    return listing;
}

// Only meaningful when searched is false: the last reason is what remains once the others are
// ruled out. Version 1 with 5 entries and a directory size of 0 gives "its directory is empty";
// version 0 is exempt from that test.
std::string WhyNotSearched(const ArchiveListing& listing)
{
    if (listing.header.version > pak::kMaxVersion)
        return "its version " + std::to_string(listing.header.version) + " is not 0, 1 or 2";
    if (listing.header.version != 0 && listing.header.directorySize == 0 &&
        listing.header.entryCount != 0)
        return "its directory is empty";
    return "its header is cut short";
}

// Takes the file over from its owner, so from here on the destructor must close it.
ArchiveReader::ArchiveReader(const std::string& path) : file(OpenArchive(path).release())
{
    source = std::make_unique<core::StreamSource>(file);
}

ArchiveReader::~ArchiveReader()
{
    std::fclose(file);
}

// A pak::Damaged thrown for a bad entry passes through to the caller.
std::string ArchiveReader::Read(const pak::Entry& entry)
{
    return pak::ReadEntry(*source, entry);
}

// A size that cannot be read counts as not too large, which leaves the failure to whoever opens
// the file. An archive of exactly kLargestArchive bytes is still accepted.
bool TooLargeForTheMenu(const std::string& path)
{
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    return !error && size > lookup::kLargestArchive;
}

namespace {

bool IsRelaunchCopy(const std::string& name)
{
    for (const char* copy : lookup::kRelaunchFiles) {
        if (LowerAscii(name) == LowerAscii(copy))
            return true;
    }
    return false;
}

// The disc folder as the shared look-up rule sees it, through the view: the listing and the
// opening here, the order and the matching in the core.
class DiscFolder : public lookup::Folder {
public:
    DiscFolder(const std::string& folder, Disc::View view, const std::string& files)
        : folder(folder), view(view), files(files)
    {
    }

    bool HasLooseFile(const std::string& name) override
    {
        // Anything of that name answers, a folder too: the menu then fails to open it.
        loose = LooseFile(folder, name);
        // The second folder is asked only when the first has nothing of that name.
        if (!loose && !files.empty())
            loose = LooseFile(files, name);
        // Outside the direct view only the relaunch copies count as loose. The member may be set
        // even when the answer is false, so read it only after the look-up reports a loose file.
        return loose && (view == Disc::View::Direct || IsRelaunchCopy(name));
    }
    std::vector<std::string> ListArchives() override
    {
        std::vector<std::string> names;
        std::error_code error;
        // The direct view passes on every regular file, whatever its extension; the other view
        // offers only install.pak, in any case.
        for (const auto& item : fs::directory_iterator(folder, error)) {
            const std::string name = item.path().filename().string();
            if (item.is_regular_file() &&
                (view == Disc::View::Direct || LowerAscii(name) == "install.pak"))
                names.push_back(name);
        }
        return names;
    }
    core::ByteSource* OpenArchive(const std::string& fileName) override
    {
        // The source reads through the old file, so it goes before that file is closed below. The
        // name is noted before anything can fail, so that Find can say which archive was damaged.
        source.reset();
        opened = fileName;
        const fs::path path = fs::path(folder) / fileName;
        if (TooLargeForTheMenu(path.string()))
            return nullptr; // a game's data: the menu passes over it
        file.reset(std::fopen(path.string().c_str(), "rb"));
        if (!file)
            return nullptr; // the menu skips an archive it cannot open
        source = std::make_unique<core::StreamSource>(file.get());
        return source.get();
    }

    // What the look-up leaves behind for Disc::Find: the path of a loose hit, and the archive
    // opened last with its stream still open.
    std::optional<fs::path> loose;
    std::string opened; // the archive read last
    // Declared before the source so that it is destroyed after it.
    File file;
    std::unique_ptr<core::StreamSource> source;

private:
    std::string folder;
    Disc::View view;
    std::string files;
};

} // namespace

// The archives are listed once, as full paths in search order; one added to the folder later does
// not appear in this list.
Disc::Disc(const std::string& folder, View view, const std::string& files)
    : folder(folder), view(view), files(files)
{
    DiscFolder listing(folder, view, files);
    for (const std::string& name : lookup::SearchOrder(listing.ListArchives()))
        archives.push_back((fs::path(folder) / name).string());
}

// Looks at loose names in both folders whatever the view, and never inside archives, so it can be
// true for a name that Find does not return.
bool Disc::Exists(const std::string& name) const
{
    return LooseFile(folder, name).has_value() ||
           (!files.empty() && LooseFile(files, name).has_value());
}

std::optional<std::string> Disc::LooseFileAt(const std::string& path) const
{
    // The whole path must lie under one of the two folders: when a part is missing in the first,
    // the walk starts again from the top of the second.
    for (const std::string& top : {folder, files}) {
        if (top.empty())
            continue;
        fs::path at = top;
        bool found = true;
        // Each level is matched on its own, since any folder on the way may differ in case:
        // "Pictures\Back.png" finds pictures/back.png. The result may be a folder.
        for (const std::string& part : extra::PathParts(path, core::IsCp932LeadByte)) {
            // The disc's names are the system's: UTF-8 here, the code page on Windows.
            const std::optional<fs::path> next = LooseFile(at.string(), Display(part));
            if (!next) {
                found = false;
                break;
            }
            at = *next;
        }
        if (found)
            return at.string();
    }
    return std::nullopt;
}

FoundFile Disc::Find(const std::string& name) const
{
    FoundFile found;
    DiscFolder disc(folder, view, files);
    try {
        const lookup::Found where = lookup::Find(disc, name, core::IsCp932LeadByte);
        if (where.where == lookup::Found::Where::Loose) {
            // A folder of that name ends the search without a result; the archives are not tried
            // instead.
            if (fs::is_regular_file(*disc.loose)) {
                found.status = FoundFile::Found;
                found.bytes = ReadLoose(*disc.loose);
                found.from = "disk";
                found.entryName = disc.loose->filename().string();
            }
            return found;
        }
        if (where.where == lookup::Found::Where::Nowhere)
            return found;
        found.from = where.archive;
        found.entryName = where.entry.name;
        // Relies on the look-up stopping at the archive it opened last, whose stream is still held
        // by the folder object.
        found.bytes = pak::ReadEntry(*disc.source, where.entry);
        found.status = FoundFile::Found;
    } catch (const pak::Damaged& e) {
        found.status = FoundFile::Damaged;
        found.problem = e.what();
        // The archive whose directory or entry stopped the menu.
        found.from = disc.opened;
    }
    return found;
}

// Collects the tags of lang\TAG.txt entries from the archives only; loose files are not
// considered.
std::vector<std::string> Disc::LanguageTags() const
{
    std::vector<std::string> tags;
    for (const std::string& path : archives) {
        // The try stands inside the loop, so an archive that cannot be listed loses only its own
        // tags.
        try {
            for (const pak::Entry& entry : ReadListing(path).entries) {
                const std::string name = LowerAscii(entry.name);
                // "lang\" takes 5 characters and ".txt" 4, so a longer name leaves at least one
                // for the tag.
                if (name.rfind("lang\\", 0) != 0 || name.size() <= 9 ||
                    name.compare(name.size() - 4, 4, ".txt") != 0)
                    continue;
                // "lang\de.txt" has 11 characters, so 2 are taken from position 5: "de".
                // Duplicates are compared in canonical form, so two spellings of one tag give one
                // result.
                const std::string tag =
                    lang::CanonicalTag(entry.name.substr(5, entry.name.size() - 9));
                if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
                    tags.push_back(tag);
            }
        } catch (const std::exception&) {
            // A damaged archive is the archive check's to report.
        }
    }
    std::sort(tags.begin(), tags.end());
    return tags;
}

std::vector<std::string> MenuFileNames()
{
    std::vector<std::string> names = {"install.ini", "back.png"};
    for (const menu::Button& row : menu::kButtons)
        names.insert(names.end(), std::begin(row.pictures), std::end(row.pictures));
    return names;
}

const char* const kVolumeInfoName = ".xdg-volume-info";

// A title that does not convert, or has nothing left after the control bytes go, gives an empty
// text instead of a file without a name.
std::string VolumeInfoText(const std::string& title932)
{
    std::string title = core::Cp932ToUtf8(title932).value_or("");
    // One line: a line break or control byte would end the name early.
    title.erase(std::remove_if(title.begin(), title.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                title.end());
    return title.empty() ? "" : "[Volume Info]\nName=" + title + "\n";
}

// Returns the pictures' own names first, then the larger variant of each in the same order, so the
// list is twice as long as the first half.
std::vector<std::string> LanguagePictureNames(const std::string& settings)
{
    std::vector<std::string> names;
    for (const std::string& name : MenuFileNames()) {
        if (name != "install.ini")
            names.push_back(name);
    }
    for (const extra::Button& row : extra::ReadButtons(settings, ini::Cp932Rules())) {
        for (int state = 1; state <= 3; ++state)
            names.push_back(row.Picture(state));
    }
    // The count is fixed before the loop, which appends to the list it reads; testing against the
    // growing size would never end.
    const size_t own = names.size();
    for (size_t n = 0; n < own; ++n)
        names.push_back(menu::LargerPicture(names[n]));
    return names;
}

// Gives nothing both when install.ini is missing or damaged and when the key is absent; a caller
// that must tell these apart has to call Find itself.
std::optional<std::string> ReadSetting(const Disc& disc, const std::string& key)
{
    const FoundFile ini = disc.Find("install.ini");
    if (ini.status != FoundFile::Found)
        return std::nullopt;
    std::string value;
    if (!ini::FindValue(ini.bytes.data(), ini.bytes.size(), "install", key.c_str(),
                        ini::Cp932Rules(), value))
        return std::nullopt;
    return value;
}

// A missing file, a damaged archive, a picture without a recognised format and a damaged picture
// all give nothing. Other exceptions from the decoder pass through.
std::optional<picture::RgbPicture> DecodeFromDisc(const Disc& disc, const std::string& name)
{
    const FoundFile found = disc.Find(name);
    if (found.status != FoundFile::Found)
        return std::nullopt;
    try {
        picture::RgbPicture p = picture::DecodePicture(found.bytes);
        if (p.format.empty())
            return std::nullopt;
        return p;
    } catch (const picture::DamagedPicture&) {
        return std::nullopt;
    }
}

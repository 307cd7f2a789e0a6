/*
 * Looks up files by name in a disc folder, among its loose files and its .pak archives, and reads
 * single archives for listing or extraction. The Disc constructor fixes which archives count and
 * in what order; Find then searches them afresh on each call, opening one after another.
 * ReadSetting and DecodeFromDisc build on Find and turn its failures into an empty result. The
 * view decides how much of the folder is visible: Direct takes in all its .pak files and loose
 * files, the other only install.pak and the names in kRelaunchCopies.
 */
#include "Disc.h"

#include "Common.h"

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
    // With the error code, a folder that cannot be opened yields no items instead of a throw.
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (Lower(item.path().filename().string()) == Lower(name))
            return item.path();
    }
    return std::nullopt;
}

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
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

// Open has to come before GetHeader and Next, which report what it read. The source reads through
// file's handle, so file must stay open until the last entry is taken.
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

// For a listing that was not searched only: the last reason is what remains when the others do not
// apply, so a sound listing would get it too. The first message spells out the versions and must
// change along with pak::kMaxVersion.
std::string WhyNotSearched(const ArchiveListing& listing)
{
    if (listing.header.version > pak::kMaxVersion)
        return "its version " + std::to_string(listing.header.version) + " is not 0, 1 or 2";
    if (listing.header.version != 0 && listing.header.directorySize == 0 &&
        listing.header.entryCount != 0)
        return "its directory is empty";
    return "its header is cut short";
}

// release() hands the open handle to the member, and the destructor closes it.
ArchiveReader::ArchiveReader(const std::string& path) : file(OpenArchive(path).release())
{
    source = std::make_unique<core::StreamSource>(file);
}

ArchiveReader::~ArchiveReader()
{
    std::fclose(file);
}

// Catches nothing, so damage reaches the caller as an exception, while Disc::Find turns it into a
// status.
std::string ArchiveReader::Read(const pak::Entry& entry)
{
    return pak::ReadEntry(*source, entry);
}

const char* const kRelaunchCopies[4] = {"DSETUP.dll", "dsetup32.dll", "install.pak", "install.exe"};

namespace {

bool IsRelaunchCopy(const std::string& name)
{
    for (const char* copy : kRelaunchCopies) {
        if (Lower(name) == Lower(copy))
            return true;
    }
    return false;
}

} // namespace

Disc::Disc(const std::string& folder, View view) : folder(folder), view(view)
{
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        if (!item.is_regular_file() || Lower(item.path().extension().string()) != ".pak")
            continue;
        if (view == View::Direct || Lower(item.path().filename().string()) == "install.pak")
            archives.push_back(item.path().string());
    }
    // A directory is listed in no fixed order, and Find takes the first archive that matches.
    // Lower case on both sides puts a.pak before Data.pak; a plain byte comparison would put the
    // capital first.
    std::sort(archives.begin(), archives.end(), [](const std::string& a, const std::string& b) {
        return Lower(fs::path(a).filename().string()) < Lower(fs::path(b).filename().string());
    });
}

// Ignores the view and the archives: a loose folder counts as well.
bool Disc::Exists(const std::string& name) const
{
    return LooseFile(folder, name).has_value();
}

FoundFile Disc::Find(const std::string& name) const
{
    FoundFile found;
    if (auto loose = LooseFile(folder, name);
        loose && fs::is_regular_file(*loose) && (view == View::Direct || IsRelaunchCopy(name))) {
        found.status = FoundFile::Found;
        found.bytes = ReadLoose(*loose);
        found.from = "disk";
        found.entryName = loose->filename().string();
        return found;
    }
    for (const std::string& path : archives) {
        File file(std::fopen(path.c_str(), "rb"));
        if (!file)
            continue;  // the menu skips an archive it cannot open
        core::StreamSource source(file.get());
        pak::Entry entry;
        // Set before the search so that a damaged archive is named too; cleared after the loop
        // when no archive matched.
        found.from = fs::path(path).filename().string();
        try {
            if (!pak::FindEntry(source, name.c_str(), core::IsCp932LeadByte, entry))
                continue;
            // Filled in before the read, so an entry whose content is damaged still reports its
            // name.
            found.entryName = entry.name;
            found.bytes = pak::ReadEntry(source, entry);
            found.status = FoundFile::Found;
        } catch (const pak::Damaged& e) {
            found.status = FoundFile::Damaged;
            found.problem = e.what();
        }
        // Reached after a match or after damage: a damaged archive ends the search, and later ones
        // are not asked.
        return found;
    }
    found.from.clear();
    return found;
}

// Names are listed in table order and not checked for repeats.
std::vector<std::string> MenuFileNames()
{
    std::vector<std::string> names = {"install.ini", "back.png"};
    for (const menu::Button& row : menu::kButtons)
        names.insert(names.end(), std::begin(row.pictures), std::end(row.pictures));
    return names;
}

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

std::optional<picture::RgbPicture> DecodeFromDisc(const Disc& disc, const std::string& name)
{
    const FoundFile found = disc.Find(name);
    if (found.status != FoundFile::Found)
        return std::nullopt;
    try {
        picture::RgbPicture p = picture::DecodePicture(found.bytes);
        // An empty format is treated like a missing picture, as is a DamagedPicture; other
        // exceptions pass through.
        if (p.format.empty())
            return std::nullopt;
        return p;
    } catch (const picture::DamagedPicture&) {
        return std::nullopt;
    }
}

// pack, list and extract.
#include "Arguments.h"
#include "Common.h"
#include "core/ExtraButtons.h"
#include "core/WindowsNames.h"
#include "Tree.h"
#include "pak/Disc.h"
#include "core/PakWriter.h"

#include <algorithm>
#include <set>
#include <cstdio>
#include <sstream>

#ifdef _WIN32
#include <io.h>
// The Windows runtime spells these two calls with a leading underscore; mapping them here lets
// Pack test stderr with one expression on both platforms.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// What BindTo fills from the parsed options; a member keeps its default when its option is not
// given. The version stays text so that Pack can refuse a bad value before it becomes a number.
struct PackArgs {
    std::string version = "2";
    bool store = false, compress = false;
};

// One table serves both BindTo in Pack and RowOptions in PackCommandRow, so what is parsed and
// what the help shows cannot drift apart. A new option needs a member in PackArgs and a row here.
const std::vector<Bound<PackArgs>>& PackOptions()
{
    static const std::vector<Bound<PackArgs>> options = {
        Text("--version", &PackArgs::version, "0|1|2"), Flag("--store", &PackArgs::store),
        Flag("--compress", &PackArgs::compress)};
    return options;
}

struct ExtractArgs {
    bool force = false;
};

// Shared by Extract and ExtractCommandRow in the same way as PackOptions.
const std::vector<Bound<ExtractArgs>>& ExtractOptions()
{
    static const std::vector<Bound<ExtractArgs>> options = {Flag("--force", &ExtractArgs::force)};
    return options;
}

} // namespace

// Reads each input whole, builds the archive in memory and only then writes it, so memory must
// hold the inputs and the result together. Arguments are checked before the disk is touched; a
// UsageError ends the program with exit code 2, any other exception with 1.
int Pack(const ParsedArguments& parsed)
{
    PackArgs args;
    BindTo(args, parsed, PackOptions());
    const bool store = args.store, compressAll = args.compress;
    const std::string versionText = args.version;
    // Comparing the whole text refuses "02" or "1x", so the first character alone gives the number
    // below: '2' - '0' is 2.
    if (versionText != "0" && versionText != "1" && versionText != "2")
        throw UsageError("--version takes 0, 1 or 2");
    const uint32_t version = static_cast<uint32_t>(versionText[0] - '0');
    const std::vector<std::string>& inputs = parsed.positional;
    if (store && compressAll)
        throw UsageError("--store and --compress exclude each other");
    if (inputs.size() < 2)
        throw UsageError("pack needs the archive and at least one folder or file");
    const fs::path out = inputs[0];

    std::vector<std::pair<std::string, fs::path>> files; // entry name, path
    for (size_t i = 1; i < inputs.size(); ++i) {
        const fs::path input = inputs[i];
        if (fs::is_directory(input)) {
            for (auto& file : FilesBelow(input))
                files.push_back(std::move(file));
        } else if (fs::is_regular_file(input)) {
            // A file named directly loses its folder: build/install.ini becomes the entry
            // install.ini.
            files.emplace_back(input.filename().string(), input);
        } else {
            throw std::runtime_error(input.string() + " is neither a file nor a folder");
        }
    }

    uint64_t total = 0;
    for (const auto& file : files)
        total += fs::file_size(file.second);
    // Progress shows only above 8 MiB of input (8 << 20 is 8388608 bytes) and only on a terminal,
    // so a redirected stderr gets no carriage returns.
    const bool progress = total > (8u << 20) && isatty(fileno(stderr));
    std::vector<pak::WriterEntry> entries;
    for (size_t i = 0; i < files.size(); ++i) {
        // The last value says whether the entry may be compressed: not with --store, and not in
        // version 0. --compress goes to WriteArchive separately, as a choice for the whole
        // archive.
        entries.push_back({files[i].first, ReadFile(files[i].second), !store && version != 0});
        if (progress)
            std::fprintf(stderr, "\rreading %zu of %zu files", i + 1, files.size());
    }
    // The trailing spaces blank out what is left of the counter line that the carriage return goes
    // back over.
    if (progress)
        std::fprintf(stderr, "\rcompressing and writing %s...            \n", out.string().c_str());
    const pak::WriteResult result = pak::WriteArchive(entries, version, compressAll);

    // Written beside the target and renamed at the end: a failure leaves nothing behind.
    const fs::path temporary = out.string() + ".part";
    try {
        WriteFile(temporary, result.bytes);
        Replace(temporary, out);
    } catch (...) {
        // The overload with an error code does not throw when the removal fails, so the rethrow
        // below still carries the first error.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    // Counted from the writer's result, not from what was asked for, since an entry allowed to be
    // compressed may still end up stored.
    size_t compressed = 0;
    for (const auto& e : result.entries)
        compressed += e.compressed ? 1 : 0;
    std::printf("%s: version %u, %zu entries (%zu compressed), %zu bytes\n", out.string().c_str(),
                version, result.entries.size(), compressed, result.bytes.size());
    return 0;
}

// The header line comes out before the check, so the version is seen even for an archive that is
// then refused. A directory that ends early is only noted: the entries that were read are still
// listed and the exit code stays 0.
int List(const ParsedArguments& parsed)
{
    if (parsed.positional.size() != 1)
        throw UsageError("list needs one archive");
    const ArchiveListing archive = ReadListing(parsed.positional[0]);
    std::printf("%s: version %u, %zu entries\n", parsed.positional[0].c_str(),
                archive.header.version, archive.entries.size());
    if (!archive.searched)
        throw std::runtime_error(parsed.positional[0] +
                                 " is not an archive the menu reads: " + WhyNotSearched(archive));
    if (archive.entries.size() < archive.header.entryCount)
        std::printf("its directory ends after %zu of the %u entries it states\n",
                    archive.entries.size(), archive.header.entryCount);
    std::printf("%-32s %10s %10s %-10s %10s\n", "name", "offset", "size", "stored", "packed");
    for (const pak::Entry& e : archive.entries) {
        // A stored entry shows its size in the packed column too, so one of 500 bytes prints 500
        // twice.
        std::printf("%-32s %10u %10u %-10s %10u\n", Display(e.name).c_str(), e.offset, e.size,
                    e.compressedFlag ? "compressed" : "stored",
                    e.compressedFlag ? e.packedSize : e.size);
    }
    return 0;
}

namespace {

// A name may only lead below the folder it is extracted into.
bool SafeEntryName(const std::string& name)
{
    // An empty name would mean the folder itself, a leading separator starts an absolute path, and
    // a colon can name a drive.
    if (name.empty() || name[0] == '\\' || name[0] == '/' || name.find(':') != std::string::npos)
        return false;
    std::string part;
    std::istringstream parts(name);
    // Both separators count on every platform, so each part between backslashes is split again at
    // slashes. "a\b/../c" gives "a", then "b", ".." and "c", and is refused; "a..b" passes,
    // because only a whole piece equal to ".." counts.
    while (std::getline(parts, part, '\\')) {
        std::istringstream sub(part);
        std::string piece;
        while (std::getline(sub, piece, '/')) {
            if (piece == "..")
                return false;
        }
    }
    return true;
}

} // namespace

// Works in two passes: the first decides where each entry goes, the second writes. An entry that
// cannot be read in the second pass ends the run with the files before it already written.
int Extract(const ParsedArguments& parsed)
{
    const std::vector<std::string>& loose = parsed.positional;
    ExtractArgs args;
    BindTo(args, parsed, ExtractOptions());
    const bool force = args.force;
    if (loose.size() != 2)
        throw UsageError("extract needs the archive and a folder");
    const ArchiveListing archive = ReadListing(loose[0]);
    if (!archive.searched)
        throw std::runtime_error(loose[0] +
                                 " is not an archive the menu reads: " + WhyNotSearched(archive));
    const fs::path folder = loose[1];

    // Every target first: names that would leave the folder (also through a link inside it)
    // are refused, and nothing that exists is overwritten unless asked.
    std::vector<std::pair<const pak::Entry*, fs::path>> targets;
    std::vector<std::string> existing;
    // The folded names accepted so far; an entry refused as outside never enters, so it cannot
    // make a later entry count as a repeat.
    std::set<std::string> names;
    int refused = 0;
    for (const pak::Entry& e : archive.entries) {
        bool outside = !SafeEntryName(e.name);
        fs::path at = folder;
        // The path grows part by part and each step is tested for a link: for "a\b.txt" first
        // DIR/a, then DIR/a/b.txt. The last part counts too, since writing to a link would change
        // the file it points to. DIR itself is not tested and may be a link.
        for (const std::string& part : extra::PathParts(e.name, core::IsCp932LeadByte)) {
            if (outside)
                break;
            at /= part;
            outside = fs::is_symlink(fs::symlink_status(at));
        }
        if (outside) {
            std::fprintf(stderr, "refused: %s would be written outside %s\n",
                         Display(e.name).c_str(), folder.string().c_str());
            ++refused;
            continue;
        }
        // The menu takes the first of entries that Windows names alike: a later one is not
        // written over it.
        if (!names.insert(names::FoldCase(e.name)).second) {
            std::fprintf(stderr,
                         "refused: %s repeats an earlier entry's name; the menu reads the first\n",
                         Display(e.name).c_str());
            ++refused;
            continue;
        }
        const fs::path target = at;
        if (fs::exists(fs::symlink_status(target)))
            existing.push_back(target.string());
        // The pointer stays valid because the listing is const and outlives the targets.
        targets.emplace_back(&e, target);
    }
    if (!existing.empty() && !force) {
        std::string list;
        // At most ten names are shown: with 13 existing files the list ends in "and 3 more".
        for (size_t i = 0; i < existing.size() && i < 10; ++i)
            list += "\n  " + existing[i];
        if (existing.size() > 10)
            list += "\n  and " + std::to_string(existing.size() - 10) + " more";
        throw std::runtime_error(
            "extract would overwrite " + std::to_string(existing.size()) +
            " existing file(s); nothing was written (--force overwrites them):" + list);
    }
    ArchiveReader reader(archive.path);
    for (const auto& [entry, target] : targets) {
        // Parent folders are made from the entry's own path as needed.
        fs::create_directories(target.parent_path());
        WriteFile(target, reader.Read(*entry));
        std::printf("%s\n", target.string().c_str());
    }
    // Refused entries do not stop the others from being written, but the exit code tells a script
    // that something was left out.
    return refused ? 1 : 0;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& PackCommandRow()
{
    // Static because the command table in main.cpp keeps this row's address for the whole run.
    static const Command row = {
        "pack", Pack, "OUT.pak DIR|FILE...", RowOptions(PackOptions()),
        R"(Packs files into an archive. A folder adds every file below it, named by its path
      inside the folder with backslashes (pictures\back.png); a file is named by its own
      name. Entries are compressed when that makes them smaller (version 1 and 2; --store
      stores all, --compress compresses all). The archive is written to a temporary file
      and renamed at the end, so a failed run never leaves a half-written archive or
      touches an existing one.
      Example: paktool pack disc/install.pak build/pictures build/install.ini)"};
    return row;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& ListCommandRow()
{
    // The empty braces mean that list takes no options.
    static const Command row = {
        "list",
        List,
        "X.pak",
        {},
        R"(Prints the archive's version and each entry: name, offset, size, how it is stored and
      its packed size.  Example: paktool list disc/install.pak)"};
    return row;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& ExtractCommandRow()
{
    static const Command row = {
        "extract", Extract, "X.pak DIR", RowOptions(ExtractOptions()),
        R"(Writes every entry into DIR. Names that would leave DIR (absolute paths, drive
      letters, "..", a link inside DIR) are refused, and so is an entry whose name repeats
      an earlier one (the menu reads the first). Existing files are overwritten only with
      --force; without it nothing is written and they are listed.
      Example: paktool extract disc/install.pak unpacked)"};
    return row;
}

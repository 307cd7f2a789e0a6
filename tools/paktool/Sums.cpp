/*
 * Writes a disc's list of SHA-256 sums and reads a disc back against it. Both directions take
 * their files from DiscFiles, which throws on a link, and pass them through Excluded, so a name
 * left out when writing is not reported as unlisted when reading. VerifySums gathers what it finds
 * in a SumsOutcome instead of stopping at the first bad file; Verify turns that into progress on
 * stderr, lines on stdout and an exit code.
 */
#include "Sums.h"

#include "Arguments.h"
#include "DiscFolder.h"
#include "Tree.h"
#include "core/Sha256.h"
#include "core/SumsList.h"

#include <cstdio>
#include <fstream>
#include <set>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// The whole relative path is compared, so only names directly in the disc's root match: a file of
// the same name in a subfolder is still listed.
bool Excluded(const std::string& relative)
{
    return relative == sums::kListName || relative == kDiscMark || relative == ".paktool-staging";
}

// The sum of a file read in large pieces; false when it cannot be read whole.
bool SumOf(const fs::path& path, std::string& digest, uint64_t& bytes,
           const std::function<void(uint64_t)>& read)
{
    // Text mode would translate line ends on Windows and change the sum.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    core::Sha256 hash;
    std::vector<char> buffer(1 << 20);
    // The last read usually comes up short and sets the fail bit although it delivered bytes, so
    // gcount decides, not the stream's state: 2.5 MiB arrive as 1, 1 and 0.5 MiB. An empty file
    // gives the sum of no bytes.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize n = in.gcount();
        if (n > 0) {
            hash.Update(buffer.data(), static_cast<size_t>(n));
            // Added to, never reset, so a caller can pass one counter for many files; bytes read
            // before a failure count too.
            bytes += static_cast<uint64_t>(n);
            if (read)
                read(static_cast<uint64_t>(n));
        }
    }
    // Reaching the end sets only the eof and fail bits, so bad() alone tells a read error from a
    // normal end.
    if (in.bad())
        return false;
    digest = hash.HexDigest();
    return true;
}

// The disc's files as Windows and the image will hold them (a disc holds no links).
std::vector<fs::path> DiscFiles(const fs::path& disc)
{
    TreeOptions walk;
    walk.refuseLinks = true;
    std::vector<fs::path> files;
    for (const TreeItem& item : WalkTree(disc, walk)) {
        if (!item.directory)
            files.push_back(item.relative);
    }
    return files;
}

} // namespace

void WriteSumsList(const fs::path& disc)
{
    std::vector<sums::Entry> entries;
    for (const fs::path& relative : DiscFiles(disc)) {
        // Forward slashes on every system, so the names compare equal to those read from the list.
        const std::string name = relative.generic_string();
        if (Excluded(name))
            continue;
        std::string digest;
        uint64_t ignored = 0;
        if (!SumOf(disc / relative, digest, ignored, {}))
            throw std::runtime_error("cannot read " + (disc / relative).string());
        entries.push_back({digest, name});
    }
    // Written after the loop, so an unreadable file throws before the list is touched.
    WriteFile(disc / sums::kListName, sums::WriteList(entries));
}

SumsOutcome VerifySums(
    const fs::path& disc,
    const std::function<void(uint64_t done, uint64_t total, const std::string& file)>& progress)
{
    SumsOutcome outcome;
    const fs::path listPath = disc / sums::kListName;
    if (!fs::is_regular_file(listPath))
        return outcome;
    outcome.listed = true;
    std::vector<sums::Entry> entries;
    try {
        std::error_code error;
        // Asked before the file is loaded into memory. When the size cannot be had, file_size
        // returns the largest value, which lands here as well.
        if (fs::file_size(listPath, error) > sums::kMaxListBytes)
            throw sums::Damaged("larger than 16 MiB");
        const std::string text = ReadFile(listPath);
        entries = sums::ParseList(text.data(), text.size());
    } catch (const sums::Damaged& e) {
        outcome.problems.push_back(std::string(sums::kListName) + " is damaged (" + e.what() + ")");
        return outcome;
    }
    uint64_t total = 0;
    for (const sums::Entry& e : entries) {
        std::error_code error;
        const uint64_t size = fs::file_size(disc / fs::u8path(e.path), error);
        // A file without a size counts as zero here; the loop below names it as a problem.
        total += error ? 0 : size;
    }
    uint64_t done = 0;
    std::set<std::string> listed;
    for (const sums::Entry& e : entries) {
        // Noted before any check, so a damaged or unreadable file is not reported a second time as
        // unlisted.
        listed.insert(e.path);
        const fs::path path = disc / fs::u8path(e.path);
        // symlink_status does not follow links: a dangling one is there, and is reported as
        // unreadable below, not as missing.
        if (!fs::exists(fs::symlink_status(path))) {
            outcome.problems.push_back(e.path + ": missing");
            continue;
        }
        std::string digest;
        const auto read = [&](uint64_t n) {
            done += n;
            if (progress)
                progress(done, total, e.path);
        };
        // Told once before the first byte, so an empty file, for which read is never called, is
        // shown too.
        if (progress)
            progress(done, total, e.path);
        if (!fs::is_regular_file(path) || !SumOf(path, digest, outcome.bytes, read))
            outcome.problems.push_back(e.path + ": unreadable");
        else if (digest != e.digest)
            outcome.problems.push_back(e.path + ": damaged (its sum differs from the list's: "
                                                "changed since the list was written)");
    }
    // DiscFiles returns only after a complete walk, so when it throws, unlisted stays empty and
    // one problem stands in its place.
    try {
        for (const fs::path& relative : DiscFiles(disc)) {
            const std::string name = relative.generic_string();
            if (!Excluded(name) && !listed.count(name))
                outcome.unlisted.push_back(name);
        }
    } catch (const std::runtime_error& e) {
        outcome.problems.push_back(e.what()); // a link, which check reports on its own too
    }
    return outcome;
}

int Verify(const ParsedArguments& parsed)
{
    if (parsed.positional.size() != 1)
        throw UsageError("verify needs the disc: its folder, or where the burned disc is mounted");
    const fs::path disc = parsed.positional[0];
    if (!fs::is_directory(disc))
        throw std::runtime_error(disc.string() + " is not a folder");
#ifdef _WIN32
    const bool terminal = true;
#else
    const bool terminal = isatty(fileno(stderr));
#endif
    // No real percentage, so the first call draws even at 0; still -1 afterwards means that
    // nothing was drawn.
    int shownPercent = -1;
    const SumsOutcome outcome =
        VerifySums(disc, [&](uint64_t done, uint64_t total, const std::string& file) {
            const int percent = total ? static_cast<int>(done * 100 / total) : 100;
            if (!terminal || percent == shownPercent)
                return;
            shownPercent = percent;
            // The carriage return overwrites the line before, and the name is padded and cut to 40
            // bytes so that a shorter one covers a longer one.
            std::fprintf(stderr, "\r%3d %%  %llu of %llu MiB  %-40.40s", percent,
                         static_cast<unsigned long long>(done >> 20),
                         static_cast<unsigned long long>(total >> 20), file.c_str());
        });
    if (terminal && shownPercent >= 0)
        std::fprintf(stderr, "\n");
    if (!outcome.listed)
        throw std::runtime_error(disc.string() + " has no " + sums::kListName +
                                 ": paktool disc writes it");
    for (const std::string& p : outcome.problems)
        std::printf("error: %s\n", p.c_str());
    for (const std::string& u : outcome.unlisted)
        std::printf("warning: %s: not in the list\n", u.c_str());
    std::printf("%zu problem(s), %zu file(s) not listed, %llu MiB read\n", outcome.problems.size(),
                outcome.unlisted.size(), static_cast<unsigned long long>(outcome.bytes >> 20));
    return outcome.problems.empty() && outcome.unlisted.empty() ? 0 : 1;
}

/*
 * Writes a disc's list of sums and checks a disc against it. Both directions walk the disc the
 * same way and leave out the same names, so that a file kept out of the list is not later reported
 * as unlisted. Checking goes through the list twice, first to examine the paths and add up the
 * sizes for the progress display, then to read the files; a walk of the disc afterwards finds what
 * the list does not name. What is wrong with the disc is collected in the outcome, which the
 * verify command prints and turns into its exit code.
 */
#include "disc/Sums.h"

#include "Arguments.h"
#include "disc/DiscFolder.h"
#include "disc/FileSums.h"
#include "Tree.h"
#include "core/SumsList.h"

#include <cstdio>
#include <fstream>
#include <set>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Compares the whole relative path, so these names are left out at the disc's root only:
// sub/.paktool-staging is listed like any other file.
bool Excluded(const std::string& relative)
{
    return relative == sums::kListName || relative == kDiscMark || relative == ".paktool-staging";
}

// The disc's files as Windows and the image will hold them (a disc holds no links). problems,
// when given, gets every link and unreadable name, the walk going on.
std::vector<fs::path> DiscFiles(const fs::path& disc, std::vector<std::string>* problems = nullptr)
{
    TreeOptions walk;
    walk.refuseLinks = true;
    walk.problems = problems;
    std::vector<fs::path> files;
    for (const TreeItem& item : WalkTree(disc, walk)) {
        if (!item.directory)
            files.push_back(item.relative);
    }
    return files;
}

// Why a listed path cannot be read without leaving the disc: a link on the way (never
// followed: it could lead anywhere on the machine), or a name the file system refuses; ""
// when none, and missing is set when nothing is there.
std::string PathProblem(const fs::path& disc, const std::string& listed, bool& missing)
{
    // Checks every step of the path, because the system would follow a link in the middle without
    // a word: for a/b/c it looks at a, then a/b, then a/b/c. The disc folder itself is not checked
    // and may be reached through a link.
    missing = false;
    fs::path at = disc;
    for (const fs::path& part : fs::u8path(listed)) {
        at /= part;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(at, error);
        // not_a_directory means that a parent in the list is a plain file on the disc, so the
        // entry counts as missing and not as unreadable.
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::not_a_directory)
            return "unreadable (" + error.message() + ")";
        // Absence can arrive as an error or as a status of not found; both are taken as missing.
        if (error || !fs::exists(status)) {
            missing = true;
            return "";
        }
        if (fs::is_symlink(status))
            return "a link, which a disc holds none of: not followed";
    }
    return "";
}

// The sum paktool took of a file as it wrote it; null when it took none.
const std::string* KnownSum(const KnownSums* known, const std::string& path)
{
    // The result points into the map, so it holds only while the map and that entry do.
    if (!known)
        return nullptr;
    const auto sum = known->find(path);
    return sum == known->end() ? nullptr : &sum->second;
}

} // namespace

void WriteSumsList(const fs::path& disc, const KnownSums& known)
{
    std::vector<sums::Entry> entries;
    for (const fs::path& relative : DiscFiles(disc)) {
        // Forward slashes on every system; the keys of known have to be spelled the same way to be
        // found.
        const std::string name = relative.generic_string();
        if (Excluded(name))
            continue;
        std::string digest;
        uint64_t ignored = 0;
        if (const std::string* sum = KnownSum(&known, name))
            digest = *sum;
        else if (!SumOfFile(disc / relative, digest, ignored))
            throw std::runtime_error("cannot read " + (disc / relative).string());
        entries.push_back({digest, name});
    }
    // Written last: a file that cannot be read throws above, before the list is touched.
    WriteFile(disc / sums::kListName, sums::WriteList(entries));
}

SumsOutcome VerifySums(
    const fs::path& disc,
    const std::function<void(uint64_t done, uint64_t total, const std::string& file)>& progress,
    const KnownSums* known)
{
    SumsOutcome outcome;
    const fs::path listPath = disc / sums::kListName;
    std::error_code listError;
    // Asked before is_regular_file, which follows links and would accept one that leads to a plain
    // file elsewhere.
    if (fs::is_symlink(listPath, listError)) {
        outcome.listed = true;
        outcome.problems.push_back(std::string(sums::kListName) +
                                   " is a link, which a disc holds none of: not followed");
        return outcome;
    }
    // Returned with listed still false and no problems, so a caller must look at listed before
    // taking an empty outcome for a good disc.
    if (!fs::is_regular_file(listPath, listError))
        return outcome;
    outcome.listed = true;
    std::vector<sums::Entry> entries;
    try {
        std::error_code error;
        // Limits what is read into memory. When the size cannot be had, file_size returns the
        // largest value, which this test refuses as well.
        if (fs::file_size(listPath, error) > sums::kMaxListBytes)
            throw sums::Damaged("larger than 16 MiB");
        const std::string text = ReadFile(listPath);
        entries = sums::ParseList(text.data(), text.size());
    } catch (const sums::Damaged& e) {
        outcome.problems.push_back(std::string(sums::kListName) + " is damaged (" + e.what() + ")");
        return outcome;
    }
    // What each entry's path holds on the way, once: links and unreadable names are findings.
    std::vector<std::string> why(entries.size());
    std::vector<char> missing(entries.size());
    // Bytes of the files that the second pass will read, the whole that progress is measured
    // against.
    uint64_t total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // A file paktool has just written is where it wrote it, and no link: the walk below
        // still finds anything else on the disc.
        if (KnownSum(known, entries[i].path))
            continue;
        // A bool of its own, since PathProblem takes a bool& and missing holds chars.
        bool absent = false;
        why[i] = PathProblem(disc, entries[i].path, absent);
        missing[i] = absent;
        std::error_code error;
        const uint64_t size = fs::file_size(disc / fs::u8path(entries[i].path), error);
        // Links, missing files and those without a size add nothing: a 3 MiB file, a missing one
        // and a link give a total of 3 MiB. Otherwise the display would stop short of 100 %.
        total += error || !why[i].empty() || absent ? 0 : size;
    }
    uint64_t done = 0;
    std::set<std::string> listed;
    for (size_t i = 0; i < entries.size(); ++i) {
        const sums::Entry& e = entries[i];
        // Noted before any check, so a damaged or unreadable file is not reported a second time as
        // unlisted.
        listed.insert(e.path);
        const fs::path path = disc / fs::u8path(e.path);
        if (!why[i].empty()) {
            outcome.problems.push_back(e.path + ": " + why[i]);
            continue;
        }
        if (missing[i]) {
            outcome.problems.push_back(e.path + ": missing");
            continue;
        }
        std::string digest;
        const auto read = [&](uint64_t n) {
            done += n;
            if (progress)
                progress(done, total, e.path);
        };
        // Called before reading too, so that an empty file, which yields no pieces, is still
        // announced.
        if (progress)
            progress(done, total, e.path);
        std::error_code error;
        if (const std::string* sum = KnownSum(known, e.path))
            digest = *sum;
        else if (!fs::is_regular_file(path, error) || !SumOfFile(path, digest, outcome.bytes, read))
            outcome.problems.push_back(e.path + ": unreadable");
        else if (digest != e.digest)
            outcome.problems.push_back(e.path + ": damaged (its sum differs from the list's: "
                                                "changed since the list was written)");
    }
    std::vector<std::string> walked; // every link and unreadable name, which check reports too
    for (const fs::path& relative : DiscFiles(disc, &walked)) {
        // The same form as the paths in the list, or every file in a subfolder would look unlisted
        // on a system with other separators.
        const std::string name = relative.generic_string();
        if (!Excluded(name) && !listed.count(name))
            outcome.unlisted.push_back(name);
    }
    outcome.problems.insert(outcome.problems.end(), walked.begin(), walked.end());
    return outcome;
}

// Gives 0 only when there are neither problems nor unlisted files, else 1; a disc without a list
// throws instead. Findings go to stdout and progress to stderr, so redirected output holds the
// findings alone.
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
    // No real percentage, so the first call draws even at 0.
    int shownPercent = -1;
    const SumsOutcome outcome =
        VerifySums(disc, [&](uint64_t done, uint64_t total, const std::string& file) {
            // A total of 0, as when every listed file is empty or missing, counts as done and
            // avoids dividing by zero. 5 of 8 MiB gives 62, the fraction being dropped.
            const int percent = total ? static_cast<int>(done * 100 / total) : 100;
            if (!terminal || percent == shownPercent)
                return;
            shownPercent = percent;
            // The carriage return draws over the previous line; padding and cutting the name to 40
            // wipes what a longer one left behind.
            std::fprintf(stderr, "\r%3d %%  %llu of %llu MiB  %-40.40s", percent,
                         static_cast<unsigned long long>(done >> 20),
                         static_cast<unsigned long long>(total >> 20), file.c_str());
        });
    // Ends the progress line before anything else is printed, and only if one was drawn.
    if (terminal && shownPercent >= 0)
        std::fprintf(stderr, "\n");
    if (!outcome.listed)
        throw std::runtime_error(disc.string() + " has no " + sums::kListName +
                                 ": paktool disc writes it");
    for (const std::string& p : outcome.problems)
        std::printf("error: %s\n", p.c_str());
    for (const std::string& u : outcome.unlisted)
        std::printf("warning: %s: not in the list\n", u.c_str());
    // The shift drops the fraction: 1.9 MiB read is shown as 1.
    std::printf("%zu problem(s), %zu file(s) not listed, %llu MiB read\n", outcome.problems.size(),
                outcome.unlisted.size(), static_cast<unsigned long long>(outcome.bytes >> 20));
    return outcome.problems.empty() && outcome.unlisted.empty() ? 0 : 1;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& VerifyCommandRow()
{
    static const Command row = {
        "verify",
        Verify,
        "DISC",
        {},
        R"(Reads every file of a disc against its install.sha256, the list of SHA-256 sums that
      paktool disc writes (sha256sum -c reads it too): a burned disc where it is mounted, a
      disc folder, a copy. Shows how far it is on a terminal; names each file that is
      missing, unreadable or damaged and each that the list lacks; exits with 1 on any.
      Example: paktool verify /media/cdrom)"};
    return row;
}

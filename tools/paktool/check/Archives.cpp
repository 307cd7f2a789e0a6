// check: the archives, the names on the disc, and what a menu started directly inside the
// folder would read otherwise.
#include "check/Parts.h"

#include "Tree.h"

namespace check {

// Each archive is judged on its own: whatever is wrong with one, the loop goes on to the next.
void CheckArchives(const Disc& disc, Report& report)
{
    for (const std::string& path : disc.ArchivePaths()) {
        const std::string name = fs::path(path).filename().string();
        const Report::About about(report, Subject::Kind::File, name);
        // The size is tested before the archive is opened, so one that is too large gets this
        // error alone and none about its contents.
        if (TooLargeForTheMenu(path)) {
            report.Error(name + " is 2 GiB or more: the menu passes over it and finds none of "
                                "its files there");
            continue;
        }
        try {
            const ArchiveListing listing = ReadListing(path);
            if (!listing.searched) {
                report.Warning(name + " holds nothing the menu reads: " + WhyNotSearched(listing));
                continue;
            }
            // A short directory is only a warning, and the entries that were found are still read
            // below. A header that states 10 with 7 listed gives "after 7 of the 10".
            if (listing.entries.size() < listing.header.entryCount)
                report.Warning(name + ": the directory ends after " +
                               std::to_string(listing.entries.size()) + " of the " +
                               std::to_string(listing.header.entryCount) +
                               " entries it states; the menu reads no further");
            ArchiveReader reader(path);
            for (const pak::Entry& entry : listing.entries) {
                // The bytes read are dropped; the call is made for the exception it throws on
                // damage. Catching that inside the loop gives each damaged entry its own error.
                // Another runtime_error leaves the loop for the outer handler, and the archive's
                // remaining entries are not read.
                try {
                    reader.Read(entry);
                } catch (const pak::Damaged& e) {
                    report.Error("damaged archive " + name + ": " + e.what() +
                                 "; the menu stops with its damaged-data error when it reaches it");
                }
            }
        } catch (const pak::Damaged& e) {
            report.Error("damaged archive " + name + ": " + e.what() +
                         "; every lookup that reaches it stops with the damaged-data error");
        } catch (const std::runtime_error& e) {
            report.Warning(std::string(e.what()) + ": the menu skips it");
        }
    }
}

// linksAreContent chooses between following links and reporting each as an error.
void CheckNames(const fs::path& folder, bool linksAreContent, Report& report)
{
    TreeOptions walk;
    walk.refuseLinks = !linksAreContent;
    std::vector<std::string> problems;
    walk.problems = &problems; // every link and unreadable name, not only the first
    try {
        // The walk fills problems while the names are being gathered, so the name errors come
        // first in the report and the walk's own errors after them.
        for (const std::string& problem : NameProblems(WalkTree(folder, walk)))
            report.Error(problem);
    } catch (const std::runtime_error& e) {
        // Noting problems does not cover the root itself: WalkTree still throws when that cannot
        // be resolved, and this makes it an error in the report, not the end of the check.
        report.Error(e.what());
    }
    for (const std::string& problem : problems)
        report.Error(problem);
}

// The player's menu reads the disc after its relaunch, from the copied files alone; a menu
// started directly inside the folder also sees its loose files and other archives.
void CompareWithDirectStart(const Disc& relaunched, Report& report)
{
    // Both views are built on the same folders, so a difference found below comes from the way of
    // looking, not from other files.
    const Disc direct(relaunched.Folder(), Disc::View::Direct, relaunched.FilesFolder());
    for (const std::string& path : direct.ArchivePaths()) {
        if (TooLargeForTheMenu(path) && fs::path(path).filename() != "install.pak")
            report.Info(fs::path(path).filename().string() +
                        " is 2 GiB or more: a menu started directly inside the folder passes "
                        "over it (a game's own data, never the menu's archive)");
    }
    // The status is tested before the source: "disk" marks a loose file, and any other source is
    // shown by its own name.
    const auto where = [](const FoundFile& f) {
        return f.status == FoundFile::Missing   ? std::string("nowhere")
               : f.status == FoundFile::Damaged ? "a damaged " + f.from
               : f.from == "disk"               ? std::string("the loose file")
                                                : f.from;
    };
    for (const std::string& name : MenuFileNames()) {
        const FoundFile a = relaunched.Find(name), b = direct.Find(name);
        // The bytes are compared as well, so the same source with different content is reported
        // too. A file missing from both views alike gives no warning.
        if (a.status != b.status || a.from != b.from || a.bytes != b.bytes)
            report.Warning(
                name + ": the menu reads it from " + where(a) +
                " (only install.exe, install.pak and the DirectX libraries are copied for "
                "it); started directly inside the folder it would read it from " +
                where(b));
    }
}

} // namespace check

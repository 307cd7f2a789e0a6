/*
 * Turns a folder on disk into a flat, ordered list of its files and folders, and works out from
 * such a list which names Windows cannot hold and which entry names an archive gets. One recursive
 * walk does the reading; it carries the chain of real folders it is currently inside, which is how
 * a link back to one of them is caught before the recursion becomes endless. What goes wrong with
 * an item passes through one place that either throws or notes the text, as the caller's options
 * say. The later steps work on the list alone and read no folder again.
 */
#include "Tree.h"

#include "core/WindowsNames.h"

#include <algorithm>
#include <map>
#include <set>

bool Inside(const fs::path& inner, const fs::path& outer)
{
    // Links are resolved as far as the path exists, and a missing tail is kept as written, so a
    // folder not yet created can be asked about too. Whole components are compared: /a/bc is not
    // inside /a/b, though the text begins alike.
    const fs::path a = fs::weakly_canonical(inner), b = fs::weakly_canonical(outer);
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty() && std::next(bi) == b.end())
            break; // a trailing separator
        // inner ran out first, so it lies above outer, or the two part at this component.
        if (ai == a.end() || *ai != *bi)
            return false;
    }
    return true;
}

namespace {

// A problem with one item: thrown, or noted and the walk goes on past the item.
void Problem(const TreeOptions& options, const std::string& text)
{
    if (!options.problems)
        throw std::runtime_error(text);
    options.problems->push_back(text);
}

// chain holds the canonical paths of the folders now open, from the root down to this one; items
// only grows, across all levels.
void Walk(const fs::path& folder, const fs::path& relative, const TreeOptions& options,
          std::vector<fs::path>& chain, std::vector<TreeItem>& items)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    // The overloads that take an error code are used for opening and for each step, so a failure
    // ends the loop and is reported once below. The folder then adds none of its entries, not even
    // those read before the failure.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (error)
        return Problem(options, folder.string() + " cannot be read: " + error.message());
    // The file system gives entries in no fixed order; sorting makes the list and its messages the
    // same on each run.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const auto& entry : entries) {
        const fs::path shown = relative / entry.path().filename();
        const bool link = entry.is_symlink(error);
        if (error) {
            Problem(options, entry.path().string() + " cannot be read: " + error.message());
            continue;
        }
        if (link && options.refuseLinks) {
            Problem(options, entry.path().string() +
                                 " is a link: a disc holds no links (paktool disc copies "
                                 "their content), and paktool does not follow it");
            continue;
        }
        // This follows a link to its target, so the tests below judge the content and not the
        // link.
        const fs::file_status status = fs::status(entry.path(), error);
        if (error || !fs::exists(status)) {
            Problem(options, entry.path().string() + " is a broken link" +
                                 (error ? " (" + error.message() + ")" : ""));
            continue;
        }
        if (fs::is_directory(status)) {
            const fs::path real = fs::canonical(entry.path(), error);
            if (error) {
                Problem(options, entry.path().string() + " cannot be read: " + error.message());
                continue;
            }
            // Only the folders now open count. With the root /r, a link /r/a/up to /r is refused,
            // while two links to one folder elsewhere are both walked, each under its own name.
            if (std::find(chain.begin(), chain.end(), real) != chain.end()) {
                Problem(options,
                        entry.path().string() + " is a link into a folder that holds it: a loop");
                continue;
            }
            if (link) {
                bool refused = false;
                for (const fs::path& guarded : options.guarded) {
                    // The guarded folder comes first: the link is refused when its target is that
                    // folder or one above it. One hit is enough, so a link is reported once.
                    if (!refused && !guarded.empty() && Inside(guarded, real)) {
                        Problem(options, entry.path().string() + " is a link to " + real.string() +
                                             ", which holds " + guarded.string());
                        refused = true;
                    }
                }
                if (refused)
                    continue;
            }
            // The folder is listed before the recursion, which puts it ahead of its contents. The
            // push and pop around the call must stay paired, or a later sibling would be taken for
            // a loop.
            items.push_back({entry.path(), shown, true});
            chain.push_back(real);
            Walk(entry.path(), shown, options, chain, items);
            chain.pop_back();
        } else if (fs::is_regular_file(status)) {
            items.push_back({entry.path(), shown, false});
        } else {
            Problem(options, entry.path().string() + " is neither a file nor a folder (" +
                                 (fs::is_fifo(status) ? "a FIFO" : "a device or socket") + ")");
        }
    }
}

} // namespace

std::vector<TreeItem> WalkTree(const fs::path& root, const TreeOptions& options)
{
    std::vector<TreeItem> items;
    // canonical throws when the root does not exist, even if the options ask for problems to be
    // noted.
    std::vector<fs::path> chain = {fs::canonical(root)};
    Walk(root, fs::path(), options, chain, items);
    return items;
}

std::vector<std::string> NameProblems(const std::vector<TreeItem>& items)
{
    std::vector<std::string> problems;
    std::map<std::pair<fs::path, std::string>, fs::path> seen; // (folder, folded name) -> first
    for (const TreeItem& item : items) {
        const std::string name = item.relative.filename().string();
        const std::string shown = item.relative.generic_string();
        const std::string why = names::WindowsNameProblem(name);
        if (!why.empty())
            problems.push_back(shown + ": Windows cannot hold this name (" + why + ")");
        const size_t characters = core::Utf16Length(name);
        if (characters > names::kJolietNameLength)
            problems.push_back(
                shown + ": " + std::to_string(characters) +
                " characters; a disc image's Joliet names (what Windows reads) hold at most " +
                std::to_string(names::kJolietNameLength));
        // The parent folder is part of the key, so a\X.txt and b\x.txt do not clash.
        const auto key = std::make_pair(item.relative.parent_path(), names::FoldCase(name));
        // emplace keeps the entry already there, so a third spelling of a name is also reported
        // against the first.
        const auto [at, fresh] = seen.emplace(key, item.relative);
        if (!fresh)
            problems.push_back(shown + " and " + at->second.generic_string() +
                               " differ only in case: Windows holds one of them");
    }
    return problems;
}

std::vector<std::pair<std::string, fs::path>> FilesBelow(const fs::path& folder)
{
    // Named by their places inside the folder as they stand: a link's content under the
    // link's own name, never by where it points.
    std::vector<std::pair<std::string, fs::path>> files;
    // With the default options links are followed and the first problem throws, so no partial list
    // is returned.
    for (const TreeItem& item : WalkTree(folder)) {
        if (item.directory)
            continue;
        std::string name = item.relative.generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        files.emplace_back(name, item.source);
    }
    // The walk's order is not that of the finished names: it gives a\x before a.txt, but '.' sorts
    // before the backslash, so a.txt comes first here.
    std::sort(files.begin(), files.end());
    return files;
}

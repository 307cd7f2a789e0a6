/*
 * Builds a disc in a hidden folder beside its target, swaps it in by renaming, then deletes the
 * earlier disc name by name. A Staging holds the new content, WriteDiscMark records its names, and
 * PutInPlace does the renames and hands the earlier folder to RemoveOwnDisc. The mark file ties
 * these together: RequireOwnDisc compares a folder with it, and RemoveOwnDisc deletes by it.
 * PutInPlace does not call RequireOwnDisc, so that check has to come before it. RecoverInterrupted
 * uses folder names and marks to undo or finish a swap that was cut off.
 */
#include "disc/DiscFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <set>

#ifdef _WIN32
#include <process.h>
#include "base/Handles.h"

#include <windows.h>
#define getpid _getpid
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

const char* const kDiscMark = ".paktool-disc";

namespace {

// Inside a folder paktool is filling, until it becomes the disc.
const char* const kStagingMark = ".paktool-staging";

// ReadMark compares this text exactly, so changing it makes paktool disown the discs it has
// already written. The staging mark holds the same text, but recovery looks only for that file's
// presence.
const char* const kMarkHeader =
    "made by paktool disc: it replaces this folder only while it holds these names alone\n";

#ifndef _WIN32
// Uses lstat, so a link reports the file system it lies on, not that of what it points to. On
// failure device keeps its former value.
bool DeviceOf(const fs::path& path, dev_t& device)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return false;
    device = info.st_dev;
    return true;
}

// Signals held back while the two renames run.
class HoldInterruptions {
public:
    HoldInterruptions()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigprocmask(SIG_BLOCK, &set, &old);
    }
    // Restores the saved mask instead of unblocking, so a signal the caller had already blocked
    // stays blocked. It also runs when a rename throws.
    ~HoldInterruptions() { sigprocmask(SIG_SETMASK, &old, nullptr); }

private:
    sigset_t old;
};

bool ProcessRuns(long pid)
{
    // Signal 0 delivers nothing and only tests the pid. A failure other than ESRCH, such as a lack
    // of permission, still means the process exists. Zero and negative values are refused because
    // kill would take them as process groups.
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}
#else
// Windows delivers Ctrl+C on a thread of its own; the renames are two calls apart.
class HoldInterruptions {
public:
    HoldInterruptions() {}
    ~HoldInterruptions() {}
};
bool ProcessRuns(long pid)
{
    const OCHandle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)));
    // A process handle becomes signalled when the process ends, so a wait of zero that times out
    // means it is still running.
    return process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}
#endif

// A name a mark may hold: a relative path that stays inside the folder. A mark is input like
// any file: one that names anything else was not written by paktool, and nothing is removed
// for it.
bool InsideName(const fs::path& name)
{
    if (name.empty() || name.has_root_name() || name.has_root_directory())
        return false;
    for (const fs::path& part : name) {
        const std::string text = part.string();
        // A trailing slash gives an empty last part, so "a/" is refused, as is "a/../b". The
        // backslash is refused on every platform because it separates folders on Windows.
        if (text.empty() || text == "." || text == ".." || text.find('\\') != std::string::npos)
            return false;
    }
    return true;
}

std::vector<fs::path> ReadMark(const fs::path& folder)
{
    const fs::path markPath = folder / kDiscMark;
    // symlink_status does not follow links, so a link with the mark's name does not count as a
    // mark.
    if (!fs::is_regular_file(fs::symlink_status(markPath)))
        throw std::runtime_error("no mark of paktool");
    const std::string text = ReadFile(markPath);
    if (text.compare(0, std::char_traits<char>::length(kMarkHeader), kMarkHeader) != 0)
        throw std::runtime_error("not a mark of paktool");
    std::vector<fs::path> names;
    size_t at = std::char_traits<char>::length(kMarkHeader);
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line =
            text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty()) {
            const fs::path name(line);
            if (!InsideName(name) || name.lexically_normal() != name)
                throw std::runtime_error("not a mark of paktool: it names " + line +
                                         ", which is not a name inside the folder");
            names.push_back(name);
        }
        // A last line without a line break is still read, and then the loop ends.
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return names;
}

// Whether a path below folder is reached without passing a link or another file system.
bool ReachedDirectly(const fs::path& folder, const fs::path& name, std::string& why)
{
#ifndef _WIN32
    dev_t device = 0, own = 0;
    DeviceOf(folder, device);
#endif
    fs::path at = folder;
    // Checks only the folders above the name: for "a/b/c" these are a and a/b. The last part is
    // left to the caller. A missing folder on the way also counts as not reached.
    for (const fs::path& part : name.parent_path()) {
        at /= part;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(at, error);
        if (error || fs::is_symlink(status) || !fs::is_directory(status)) {
            why = "reached through a link or what is no folder; left alone";
            return false;
        }
#ifndef _WIN32
        if (DeviceOf(at, own) && own != device) {
            why = "another file system is mounted on the way; left alone";
            return false;
        }
#endif
    }
    return true;
}

fs::path ParentOf(const fs::path& target)
{
    // A bare name such as "disc" has an empty parent; "." gives the directory calls a real path to
    // work on.
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

} // namespace

bool IsMountPoint(const fs::path& path)
{
#ifdef _WIN32
    (void)path;
    return false;
#else
    dev_t own, parent;
    const fs::path absolute = fs::absolute(path).lexically_normal();
    if (!DeviceOf(absolute, own) || !fs::is_directory(absolute))
        return false;
    if (absolute == absolute.root_path())
        return true;
    // A folder whose device differs from its parent's is where another file system begins. The
    // root has no parent to compare with, so it is answered above.
    return DeviceOf(absolute.parent_path(), parent) && own != parent;
#endif
}

Staging::Staging(const fs::path& target, const std::string& kind)
{
    const fs::path parent = ParentOf(target);
    fs::create_directories(parent);
    for (int n = 0; n < 1000; ++n) {
        const fs::path candidate = parent / ("." + target.filename().string() + "." + kind + "-" +
                                             std::to_string(getpid()) + "-" + std::to_string(n));
        // create_directory returns false when the folder already exists, so success claims the
        // name and a clash moves on to the next n. With target out/game, kind "paktool" and pid
        // 412, the first try is out/.game.paktool-412-0, the form RecoverInterrupted parses.
        if (fs::create_directory(candidate)) {
            path = candidate;
            // What tells a later run that this folder is paktool's own work.
            WriteFile(path / kStagingMark, kMarkHeader);
            return;
        }
    }
    throw std::runtime_error("cannot make a folder beside " + target.string());
}

Staging::~Staging()
{
    if (path.empty())
        return;
    // Made by this run from files it copied: nothing in it is anyone else's.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

// The names must be relative to disc and include the folders, because RequireOwnDisc treats an
// unlisted folder as foreign. generic_string writes forward slashes, which InsideName needs on
// Windows. The mark need not list itself.
void WriteDiscMark(const fs::path& disc, const std::vector<fs::path>& made)
{
    std::string text = kMarkHeader;
    for (const fs::path& name : made)
        text += name.generic_string() + "\n";
    WriteFile(disc / kDiscMark, text);
}

// Throws unless the folder has a valid mark and holds nothing beyond its names. Listed names that
// are missing are accepted, and contents are not compared.
void RequireOwnDisc(const fs::path& folder)
{
    std::vector<fs::path> marked;
    try {
        marked = ReadMark(folder);
    } catch (const std::exception& e) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (found.size() == 5) {
                found.push_back("...");
                break;
            }
            found.push_back(entry.path().filename().string());
        }
        throw std::runtime_error(folder.string() + " was not made by paktool disc (it holds " +
                                 (found.empty() ? std::string("nothing, but no mark") : [&] {
                                     std::string list;
                                     for (const std::string& f : found)
                                         list += (list.empty() ? "" : ", ") + f;
                                     return list;
                                 }()) +
                                 "; " + e.what() +
                                 "): --force replaces only a disc folder paktool made; "
                                 "choose a new folder or empty this one yourself");
    }
    const std::set<fs::path> allowed(marked.begin(), marked.end());
    std::vector<std::string> foreign;
#ifndef _WIN32
    dev_t device = 0;
    DeviceOf(folder, device);
#endif
    for (auto it = fs::recursive_directory_iterator(folder);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(folder);
        if (relative == kDiscMark)
            continue;
        std::string why;
        if (it->is_symlink())
            why = " (a link)";
#ifndef _WIN32
        dev_t own = 0;
        if (DeviceOf(it->path(), own) && own != device)
            why = " (another file system is mounted there)";
#endif
        // A link or a mounted file system is foreign even under a listed name. A foreign folder is
        // reported once and not entered.
        if (!why.empty() || !allowed.count(relative.lexically_normal())) {
            foreign.push_back(relative.generic_string() + why);
            if (it->is_directory())
                it.disable_recursion_pending();
        }
    }
    if (!foreign.empty()) {
        std::string list;
        for (size_t i = 0; i < foreign.size() && i < 5; ++i)
            list += (i ? ", " : "") + foreign[i];
        // Seven foreign names give the first five and "and 2 more".
        if (foreign.size() > 5)
            list += " and " + std::to_string(foreign.size() - 5) + " more";
        throw std::runtime_error(folder.string() + " holds what paktool disc did not make there: " +
                                 list + "; --force replaces it only as paktool left it");
    }
}

// Failures are collected, not thrown for each name, so one stubborn file does not stop the rest.
// An empty result means the folder is gone.
std::vector<std::string> RemoveOwnDisc(const fs::path& folder)
{
    std::vector<std::string> problems;
    std::vector<fs::path> marked;
    try {
        marked = ReadMark(folder);
    } catch (const std::exception& e) {
        problems.push_back(folder.string() + ": " + e.what());
        return problems;
    }
    // Deepest first: files, then the folders they were in, each only when it is empty.
    std::sort(marked.begin(), marked.end(), [](const fs::path& a, const fs::path& b) {
        const auto depth = [](const fs::path& p) { return std::distance(p.begin(), p.end()); };
        // "a/b/c" has depth 3 and goes before "a/b" and "a", so a folder is emptied before its own
        // turn comes. fs::remove fails on a folder that still holds something, which keeps
        // unlisted files.
        return depth(a) != depth(b) ? depth(a) > depth(b) : a > b;
    });
#ifndef _WIN32
    dev_t device = 0;
    DeviceOf(folder, device);
#endif
    for (const fs::path& name : marked) {
        const fs::path path = folder / name;
        std::string why;
        if (!ReachedDirectly(folder, name, why)) {
            problems.push_back(path.string() + ": " + why);
            continue;
        }
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        // A listed name that is already gone is no problem.
        if (error || !fs::exists(status))
            continue;
#ifndef _WIN32
        dev_t own = 0;
        // ReachedDirectly looked only at the folders above, so the name itself is tested here.
        if (DeviceOf(path, own) && own != device) {
            problems.push_back(path.string() +
                               ": another file system is mounted there; left alone");
            continue;
        }
#endif
        if (!fs::remove(path, error) && error)
            problems.push_back(path.string() + ": " + error.message());
    }
    std::error_code error;
    // The mark goes after the listed names, so a removal cut short before this point leaves a
    // folder that can still be recognised.
    fs::remove(folder / kDiscMark, error);
    if (!fs::remove(folder, error) && error)
        problems.push_back(folder.string() + ": " + error.message());
    return problems;
}

namespace {

bool AllDigits(const std::string& text)
{
    // Refusing signs, spaces and empty text means strtol reads the whole pid.
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::string> RecoverInterrupted(const fs::path& target)
{
    std::vector<std::string> done;
    const fs::path parent = ParentOf(target);
    if (!fs::is_directory(parent))
        return done;
    const std::string prefix = "." + target.filename().string() + ".";
    std::vector<fs::path> leftovers;
    for (const auto& entry : fs::directory_iterator(parent)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || !entry.is_directory() ||
            entry.is_symlink())
            continue;
        // Exactly .NAME.KIND-PID-N, of a run that no longer runs.
        const std::string rest = name.substr(prefix.size());
        // For ".game.old-412-0" the rest is "old-412-0", with dashes at 3 and 7: kind "old", pid
        // "412", number "0". A single dash makes both positions equal and is skipped.
        const size_t dash = rest.find('-'), last = rest.rfind('-');
        if (dash == std::string::npos || last == dash)
            continue;
        const std::string kind = rest.substr(0, dash);
        const std::string pid = rest.substr(dash + 1, last - dash - 1);
        if ((kind != "paktool" && kind != "old") || !AllDigits(pid) ||
            !AllDigits(rest.substr(last + 1)))
            continue;
        // This run's own pid counts as running too, so its own staging folders are left alone.
        if (ProcessRuns(std::strtol(pid.c_str(), nullptr, 10)))
            continue;
        leftovers.push_back(entry.path());
    }
    // Directory order is unspecified; sorting fixes which folder is handled first. If two earlier
    // discs are left and the target is missing, the first is put back and the second then finds
    // the target present and is removed.
    std::sort(leftovers.begin(), leftovers.end());
    for (const fs::path& path : leftovers) {
        const std::string name = path.filename().string();
        const bool old = name.find(".old-") != std::string::npos;
        // The same proof of ownership as --force asks: paktool's mark, naming all it holds.
        try {
            if (old)
                RequireOwnDisc(path);
            else if (!fs::is_regular_file(fs::symlink_status(path / kStagingMark)))
                throw std::runtime_error("it has no mark of paktool's");
        } catch (const std::exception& e) {
            done.push_back("left alone " + name +
                           ", which looks like what an interrupted run "
                           "left but was not made by paktool as it is (" +
                           e.what() + ")");
            continue;
        }
        // A missing target means the run stopped after moving the earlier disc away and before the
        // new one arrived. symlink_status makes a dangling link count as present.
        if (old && !fs::exists(fs::symlink_status(target))) {
            fs::rename(path, target);
            done.push_back("put back " + target.string() +
                           ", which an interrupted run had moved to " + name);
        } else if (old) {
            for (const std::string& p : RemoveOwnDisc(path))
                done.push_back("could not remove " + p);
            done.push_back("removed " + name + ", the earlier disc an interrupted run replaced");
        } else {
            std::error_code ignored;
            fs::remove_all(path, ignored);
            done.push_back("removed " + name + ", what an interrupted run had begun");
        }
    }
    return done;
}

std::vector<std::string> PutInPlace(Staging& staged, const fs::path& target)
{
    std::vector<std::string> problems;
    if (!fs::exists(fs::symlink_status(target))) {
        HoldInterruptions hold;
        // The staging mark must not reach the finished disc: the disc's own mark does not list it,
        // so RequireOwnDisc would call it foreign.
        fs::remove(staged.Path() / kStagingMark);
        fs::rename(staged.Path(), target);
        staged.Keep();
        return problems;
    }
    // A free name beside the target, for the earlier disc to be moved to.
    Staging old(target, "old");
    // A copy of the path, so the removal at the end does not depend on old once Keep has been
    // called.
    const fs::path aside = old.Path();
    fs::remove(aside / kStagingMark);
    // The folder served to find an unused name and is removed to free it for the rename. Its mark
    // goes first because fs::remove takes only an empty folder.
    fs::remove(aside);
    {
        HoldInterruptions hold;
        fs::remove(staged.Path() / kStagingMark);
        fs::rename(target, old.Path());
        try {
            fs::rename(staged.Path(), target);
        } catch (...) {
            // The new disc did not arrive, so the earlier one returns to its place before the
            // error goes on to the caller.
            fs::rename(old.Path(), target);
            old.Keep();
            throw;
        }
        staged.Keep();
        // From here on the earlier disc goes name by name, never as a whole tree.
        old.Keep();
    }
    // Held signals are released by now, with the new disc in place. What this returns concerns
    // only remains of the earlier one, which a later RecoverInterrupted can find by name.
    return RemoveOwnDisc(aside);
}

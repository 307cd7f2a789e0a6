#pragma once

// A publisher's folder walked safely: every file below it with its path inside the folder,
// the content of a link under the link's own name, never a path outside the folder, and the
// names checked against what Windows can hold.

#include "Common.h"

struct TreeItem {
    fs::path source;   // where the bytes are read (through a link, its target)
    fs::path relative; // its place inside the folder, made of the names as they stand
    bool directory = false;
};

struct TreeOptions {
    // Links refused outright (a disc folder holds none), else followed to their content.
    bool refuseLinks = false;
    // Folders that no followed link may lead to or hold (the source and the disc).
    std::vector<fs::path> guarded;
    // Where each problem is noted, the walk going on past its item; null: the first throws.
    std::vector<std::string>* problems = nullptr;
};

// Every folder and file below root, folders before what they hold, sorted by name. Throws
// std::runtime_error (or notes each in options.problems) naming the link of a loop, a link to
// a guarded folder, a broken link, (refuseLinks) any link, a file that is neither a file nor a
// folder, and what the file system cannot read (a name too long, a folder it refuses).
std::vector<TreeItem> WalkTree(const fs::path& root, const TreeOptions& options = {});

// What Windows (and a disc's Joliet names) cannot hold among the items' names, one line each
// naming the path: forbidden characters, device names, trailing dots or blanks, two names in
// one folder that differ only in case, names longer than Joliet keeps. The names are taken as
// they will be on the disc (UTF-8 here).
std::vector<std::string> NameProblems(const std::vector<TreeItem>& items);

// True when inner is outer or lies inside it, after following links.
bool Inside(const fs::path& inner, const fs::path& outer);

// Every file below a folder, sorted, each with its path inside the folder in backslashes
// (pictures\back.png): the entry names of an archive packed from it.
std::vector<std::pair<std::string, fs::path>> FilesBelow(const fs::path& folder);

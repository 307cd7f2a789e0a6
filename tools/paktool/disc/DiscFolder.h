#pragma once

// A disc folder as paktool makes and replaces it: made beside its place and renamed into it,
// marked with the list of what paktool put there, replaced only when it holds nothing else,
// never across another file system, and put back when a run is interrupted.

#include "Common.h"
#include "Process.h" // CatchInterruptions, StopIfInterrupted

// The mark paktool leaves in a disc folder it made: the names it wrote, one a line. `iso`
// leaves it out of the image.
extern const char* const kDiscMark;

bool IsMountPoint(const fs::path& path);

// A folder beside the target, made by this run, removed again unless it was put in place.
class Staging {
public:
    Staging(const fs::path& target, const std::string& kind);
    ~Staging();
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    const fs::path& Path() const { return path; }
    void Keep() { path.clear(); }

private:
    fs::path path;
};

// Writes the mark of a disc made of these names (paths inside it).
void WriteDiscMark(const fs::path& disc, const std::vector<fs::path>& made);

// Throws, naming what it found, unless folder is a disc that paktool made and nothing was
// added to it since: no other names, no links, no other file system mounted inside.
void RequireOwnDisc(const fs::path& folder);

// Removes a disc that RequireOwnDisc accepted: the marked names only, never across another
// file system. What could not be removed, one line each.
std::vector<std::string> RemoveOwnDisc(const fs::path& folder);

// The leftovers of an interrupted run beside target: an earlier disc put back when the target
// is missing, staging folders removed. What was done, one line each.
std::vector<std::string> RecoverInterrupted(const fs::path& target);

// Puts the staged disc in the target's place, the old one stepping aside first and put back
// when the new one cannot take its place. Ctrl+C waits until both renames are done. Returns
// the problems of removing the old disc (empty when all is well).
std::vector<std::string> PutInPlace(Staging& staged, const fs::path& target);

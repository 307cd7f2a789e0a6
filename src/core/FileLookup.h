#pragma once

// How the menu finds one of its files in its folder, the one rule that the program and paktool
// (check, preview) share: a loose file of that name first, then the folder's .pak archives in
// name order (names compared with ASCII letters folded), in each the first entry whose name
// begins with the requested name. An archive that cannot be opened is passed over, and so is
// one of 2 GiB or more (the C library seeks with a long, and the menu's own archive is never
// that large: such a file is a game's data beside it); one whose directory is damaged ends the
// search with pak::Damaged. The platform side only lists and opens files.

#include "ByteSource.h"
#include "CodePage.h"
#include "PakArchive.h"

#include <string>
#include <vector>

namespace lookup {

// A folder as a platform sees it.
class Folder {
public:
    virtual ~Folder() = default;
    // True when a loose file answers the name (the platform's own notion of "exists").
    virtual bool HasLooseFile(const std::string& name) = 0;
    // The file names of the folder's archive candidates, in any order.
    virtual std::vector<std::string> ListArchives() = 0;
    // Opens one listed archive for reading; the source stays valid until the next call. Null
    // when it cannot be opened or is larger than kLargestArchive.
    virtual core::ByteSource* OpenArchive(const std::string& fileName) = 0;
};

// The files a relaunch copies into the temporary folder, in the order it copies them (the
// program last): the only ones the relaunched menu finds beside it. kProgramFile is the
// program itself, which removes its own copy only at the next restart.
constexpr const char* kRelaunchFiles[] = {"DSETUP.dll", "dsetup32.dll", "install.pak",
                                          "install.exe"};
constexpr const char* kProgramFile = "install.exe";

// The largest archive the menu reads; OpenArchive passes over a larger file.
constexpr uint64_t kLargestArchive = 0x7FFFFFFF;

// True for a name that ends in ".pak" (any case).
bool IsArchiveName(const std::string& fileName);
// The archives among the names, in the order they are searched.
std::vector<std::string> SearchOrder(std::vector<std::string> fileNames);

struct Found {
    enum class Where { Nowhere, Loose, Archive } where = Where::Nowhere;
    std::string archive; // for Archive: the archive's file name
    pak::Entry entry;    // for Archive: checked against the archive's bytes; the source stands
                         // at the entry's data
};

// The loose file, else the first matching archive entry.
Found Find(Folder& folder, const std::string& requested, core::LeadByteTest isLead);
// The archives alone (a pattern's prefix, after the platform found no loose match).
Found FindInArchives(Folder& folder, const std::string& requested, core::LeadByteTest isLead);

} // namespace lookup

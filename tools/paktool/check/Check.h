#pragma once

// check: a disc folder read as the menu will read it, as findings (check/Report.h). The parts,
// one subject each, are in check/Parts.h.

#include "Common.h"
#include "check/Report.h"

namespace check {

struct Options {
    // Where the disc's pictures come from, when paktool disc checks what it made.
    std::string picturesFrom;
    // The studio's working disc: it holds install.pak alone, its loose files are the source's
    // files (filesFrom), and what paktool disc adds (install.exe, its signature, the list of
    // sums) is not there yet.
    bool studio = false;
    std::string filesFrom;
    // The sums paktool disc took of what it just wrote: the list is checked against them, the
    // files not read again. Null: every listed file is read.
    const KnownSums* written = nullptr;
};

// Every part of check on the folder, shown by the name given.
Report Run(const fs::path& folder, const std::string& shown, const Options& options = Options());

} // namespace check

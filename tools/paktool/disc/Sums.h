#pragma once

// The disc's list of sums (core/SumsList.h): written by paktool disc after signing, read back
// by check and paktool verify.

#include "Common.h"

#include <functional>

// Writes DISC/install.sha256 for every file below the disc but the list and paktool's marks:
// the sums known from writing them, the others read.
void WriteSumsList(const fs::path& disc, const KnownSums& known = {});

struct SumsOutcome {
    bool listed = false;               // the disc has a list
    std::vector<std::string> problems; // each "path: what is wrong" (damaged, missing, unreadable)
    std::vector<std::string> unlisted; // files on the disc the list does not name
    uint64_t bytes = 0;                // read and summed
};
// Checks every file the list names; progress (when given) is told bytes done, bytes in all
// and the file being read. A damaged list is one problem. known: the sums of files paktool has
// just written, taken instead of reading those again.
SumsOutcome VerifySums(const fs::path& disc,
                       const std::function<void(uint64_t done, uint64_t total,
                                                const std::string& file)>& progress = {},
                       const KnownSums* known = nullptr);

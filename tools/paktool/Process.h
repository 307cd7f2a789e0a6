#pragma once

// Another program run as a process with its arguments, never through a shell: what paktool
// asks of osslsigncode. Native builds only.

#include <string>
#include <vector>

struct ProcessResult {
    bool started = false; // false: the program could not be run at all (not installed)
    int exitCode = -1;
    std::string output; // its standard output and error, interleaved
};

// Runs arguments[0] (looked up in PATH) with the rest as its arguments and waits for it.
ProcessResult RunProcess(const std::vector<std::string>& arguments);

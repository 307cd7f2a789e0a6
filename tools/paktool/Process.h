#pragma once

// Another program run as a process with its arguments, never through a shell: what paktool
// asks of osslsigncode. Native builds only. And the run's stop by Ctrl+C or SIGTERM.

#include <string>
#include <vector>

struct ProcessResult {
    bool started = false; // false: the program could not be run at all (not installed)
    int exitCode = -1;
    std::string output; // its standard output and error, interleaved
};

// Runs arguments[0] (looked up in PATH) with the rest as its arguments and waits for it. The
// child starts with no signal blocked or caught, whatever this process holds. secret, when
// given, reaches the child through a pipe that never touches the disk: "/dev/fd/N" in an
// argument stands for it. After CatchInterruptions, an interruption ends the child and throws.
ProcessResult RunProcess(const std::vector<std::string>& arguments,
                         const std::string* secret = nullptr);
// The argument that names the secret's pipe to the child.
std::string SecretPath();

// Ctrl+C and SIGTERM (and a closed terminal) stop the work at the next safe step:
// StopIfInterrupted throws there, and RunProcess ends the program it waits for.
void CatchInterruptions();
void StopIfInterrupted();

#pragma once

#include <new>

// What the program's own allocations throw when the system has no memory left for them
// (pages, picture headers, text). A std::bad_alloc, so that one handler takes both it and the
// library's own; only the entry point catches it.
struct OCOutOfMemory : std::bad_alloc {
    const char* what() const noexcept override { return "out of memory"; }
};

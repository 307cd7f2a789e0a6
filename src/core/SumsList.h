#pragma once

// The disc's list of SHA-256 sums, install.sha256 at its root, in the form `sha256sum -c`
// reads: a line per file, 64 lower-case hex digits, a blank, '*' (binary), the path inside the
// disc with '/' between folders, in UTF-8; LF line ends. paktool writes it; check, paktool
// verify and (later) the menu read it. Hostile input: at most 16 MiB and 100,000 lines, every
// path inside the disc, no name twice (as Windows compares them).

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace sums {

constexpr const char* kListName = "install.sha256";
constexpr size_t kMaxListBytes = 16u << 20;
constexpr size_t kMaxEntries = 100000;

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Entry {
    std::string digest; // 64 lower-case hex digits
    std::string path;   // UTF-8, '/' between parts
};

// A path a list may name: relative, no "." or ".." part, no empty part, no backslash, colon
// or control character, well-formed UTF-8, and no part Windows cannot hold as a file of its
// own (a device name such as nul or COM1, a trailing dot or blank).
bool IsListPath(const std::string& path);
// The list's entries in its order. Throws Damaged naming the line and what is wrong, and for
// a list that names no file. A line's two-blank (text mode) form is read as well.
std::vector<Entry> ParseList(const void* data, size_t size);
// The list's text for these entries, in the order of their paths (bytewise: stable).
std::string WriteList(std::vector<Entry> entries);

} // namespace sums

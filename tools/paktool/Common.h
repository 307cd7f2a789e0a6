#pragma once

// What the paktool commands share: file helpers, the menu's button table, errors.

#include "core/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The core's UTF-8 reader.
using core::IsUtf8;
using core::Utf8Length;

// A command used wrongly: paktool points to --help.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A plain file's bytes (through a link to one); a FIFO, a device or a folder is refused at
// once, never waited on, and so is a file over maxBytes.
std::string ReadFile(const fs::path& path, uint64_t maxBytes = UINT64_MAX);
// Creates or truncates a file; a link at the name is refused (never written through).
void WriteFile(const fs::path& path, const std::string& bytes);
#ifndef _WIN32
// Writes all the bytes to fd and closes it; shown names it in an error.
void WriteAll(int fd, const std::string& bytes, const fs::path& shown);

// A big file sent to the disk as it is written, 32 MiB at a time, each window started and the
// one before it waited for and dropped from the cache (and from the source's, when given).
// Gigabytes of dirty pages would otherwise fill the memory, each taken from the free ones (slow
// to hand out on a virtual machine), and stall everything while they are flushed at the end.
class WriteThrough {
public:
    explicit WriteThrough(int fd, int source = -1) : fd(fd), source(source) {}
    // After each write: the bytes written in all.
    void Wrote(int64_t written);

private:
    int fd, source;
    int64_t started = 0, waited = 0;
};
#endif
// A new folder in the temporary folder that only this user can enter, at a fresh name no one
// can have made before: prefix-XXXXXX.
fs::path MakePrivateFolder(const std::string& prefix);
// bytes from the system's random source, as hex. Throws when it cannot be read.
std::string RandomHex(size_t bytes);
// The bytes in a new file beside target, made exclusively at a fresh name (never through
// anything planted there), with target's mode where the system has modes: the file to rename
// over target. The caller removes it when the rename does not happen.
fs::path WriteBeside(const fs::path& target, const std::string& bytes);
// Settings and entry names are code page 932 bytes; a terminal outside Windows wants UTF-8.
std::string Display(const std::string& text);
// UTF-8 text (language packs, the program's words) as the terminal shows it: as it is outside
// Windows, in the console's ANSI code page on Windows where it holds it.
std::string DisplayUtf8(const std::string& text);
// Replaces an existing file in one step.
void Replace(const fs::path& from, const fs::path& to);

// ASCII letters in lower case, as Windows compares file names; other bytes unchanged.
using core::LowerAscii;

// UTF-16 text with its byte-order mark (either order) as UTF-8; nothing when it is not well
// formed.
std::optional<std::string> Utf16ToUtf8(const std::string& text);
// Text in UTF-8 (nothing but whole, well-formed characters).
// UTF-8 text in code page 932, the menu's encoding; nothing when the code page cannot hold
// one of its characters.
std::optional<std::string> Utf8To932(const std::string& text);
// The same for any Windows code page (1252, 949, ...).
std::optional<std::string> Utf8ToCodePage(const std::string& text, unsigned codePage);
// The first character of UTF-8 text that the code page lacks, with its number; "" for none.
std::string FirstCharacterNotIn(const std::string& text, unsigned codePage);
// The first character of UTF-8 text that code page 932 cannot hold, as "é (U+00E9)".
std::string FirstCharacterNot932(const std::string& text);
// The files of a disc image as Windows reads them (Joliet names), written below `into`.
void ExtractImage(const fs::path& image, const fs::path& into);
// Where paktool itself lies.
fs::path OwnFolder();

using Arguments = std::vector<std::string>;
// What a disc's files are known to hold: the path inside the disc (generic, UTF-8 as the
// file system gives it) to its sum, taken of the bytes paktool wrote there.
using KnownSums = std::map<std::string, std::string>;

// check's report on a folder, named as shown; 1 when it found an error.
// strict: a warning fails it too (build pipelines).
// picturesFrom: the publisher's folder of pictures, to name a missing one by.
// written: the sums of the files just written (see check::Options), else null.
int CheckFolder(const fs::path& folder, const std::string& shown, bool strict = false,
                const std::string& picturesFrom = "", const KnownSums* written = nullptr);

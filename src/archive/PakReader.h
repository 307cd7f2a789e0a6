#pragma once

// Reading .pak archives without Win32, for the authoring tool: the same format and the same
// lookup rules as the launcher (first archive in name order, first entry that begins with
// the requested name, letters compared without regard to case).

#include "PakFormat.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace pak {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Entry {
    std::string name;
    uint32_t offset = 0;  // as stored
    uint32_t size = 0;
    bool compressed = false;
    uint32_t packedSize = 0;
    uint64_t dataStart = 0;  // absolute
};

struct Archive {
    std::string path;
    uint32_t version = 0;
    std::vector<Entry> entries;
};

// Throws FormatError with a sentence that says what is wrong.
Archive ReadArchive(const std::string& path);
std::string ReadEntryData(const Archive& archive, const Entry& entry);
std::string Inflate(const std::string& packed, size_t size);

// Code page 932 lead bytes, so that a lead and its trail byte compare as one character.
bool IsCp932LeadByte(unsigned char byte);
bool NameMatches(const std::string& entryName, const std::string& requested);

} // namespace pak

#pragma once

#include "PakFormat.h"

#include <functional>
#include <string>
#include <vector>

namespace pak {

struct WriterEntry {
    std::string name; // bytes as stored, in the ANSI code page of the target system
    std::string data;
    bool compress = false;
};

// One entry of an archive as it was written, for reports.
struct WrittenEntry {
    std::string name;
    uint32_t offset = 0; // as stored: absolute in version 0, else from the data area
    uint32_t size = 0;
    bool compressed = false;
    uint32_t packedSize = 0;
};

struct WriteResult {
    std::string bytes;
    std::vector<WrittenEntry> entries;
};

// Builds a whole archive in memory. Version 0 stores every entry; in versions 1 and 2 an
// entry asked to be compressed is stored when packing does not make it smaller (unless
// forceCompress). editDirectory, when given, may change the unpacked directory before it is
// written (test fixtures use it to make damaged archives).
WriteResult WriteArchive(const std::vector<WriterEntry>& entries, uint32_t version,
                         bool forceCompress = false,
                         const std::function<void(std::string&)>& editDirectory = {});

// zlib stream (RFC 1950) of the bytes, at the best compression.
std::string Deflate(const std::string& bytes);

void PutU32(std::string& out, uint32_t value);
uint32_t GetU32(const std::string& bytes, size_t offset);

} // namespace pak

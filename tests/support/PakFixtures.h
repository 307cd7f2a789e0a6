#pragma once

#include "core/PakWriter.h"

#include "TestSupport.h"

#include <string>
#include <vector>

// Makes a folder the current one for a test, as the launcher does with its own folder.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& folder)
    {
        GetCurrentDirectoryA(MAX_PATH, previous);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~ScopedCurrentDirectory() { SetCurrentDirectoryA(previous); }

private:
    char previous[MAX_PATH] = {};
};

inline void WritePak(const std::string& path, const std::vector<pak::WriterEntry>& entries,
                     uint32_t version, bool forceCompress = false)
{
    WriteWholeFile(path, pak::WriteArchive(entries, version, forceCompress).bytes);
}

// Bytes that do not compress, so that a test controls the packed length.
inline std::string NoiseBytes(size_t count, unsigned seed = 1)
{
    std::string bytes(count, '\0');
    unsigned state = seed;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 23);
    }
    return bytes;
}

#pragma once

#include "base/OCString.h"

// One directory entry; every OCFile owns one, which describes the matched entry after a
// lookup. The archive's format is read by the core (core/PakArchive.h).
class OCPakEntry {
public:
    virtual ~OCPakEntry() = default;

    OCString name;
    DWORD offset = 0;
    DWORD size = 0;
    DWORD compressedFlag = 0;
    DWORD packedSize = 0;
};

// Requested names match entries whose names begin with them, compared without regard to the
// case of single-byte letters; a double-byte character of the system's code page compares as
// a unit.
bool PakNameMatches(const char* entryName, const char* requested);

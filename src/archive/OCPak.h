#pragma once

#include "base/OCString.h"

class OCFile;

// An archive's header, read afresh for every archive searched.
class OCPakHeader {
public:
    virtual ~OCPakHeader() = default;

    // Reads the fields the version has, from the file's current position. Returns false
    // when the file ended before them.
    bool Read(OCFile& file);

    DWORD version = 0;
    DWORD entryCount = 0;
    DWORD directorySize = 0;
    DWORD packedDirectorySize = 0;
    DWORD reserved = 0;
    BYTE reservedBlock[256] = {};
};

// One directory entry; every OCFile owns one, which the lookup reads each entry into.
class OCPakEntry {
public:
    virtual ~OCPakEntry() = default;

    // Reads the entry at the file's position. False, and nothing more read, when the entry
    // would run past the end of the file's content.
    bool Read(OCFile& file, DWORD version);

    OCString name;
    DWORD offset = 0;
    DWORD size = 0;
    DWORD compressedFlag = 0;
    DWORD packedSize = 0;
};

// Empties the string, then reads a 32-bit count and that many bytes as its text. False when
// the count runs past the end of the file's content (nothing more is read then).
bool ReadCounted(OCString& out, OCFile& file);

// Requested names match entries whose names begin with them, compared without regard to the
// case of single-byte letters; a double-byte character compares as a unit.
bool PakNameMatches(const char* entryName, const char* requested);

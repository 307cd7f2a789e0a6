#pragma once

#include "base/OCString.h"

#include <cstdint>
#include <cstdio>

class OCPakEntry;

// The one way the launcher opens its own files: a file on disk if one of that name exists,
// else the matching entry of the .pak archives in the current folder. Content is a disk
// file, a stored entry (a window into the archive), or a compressed entry unpacked into
// memory. A name that cannot be opened brings up an Abort/Retry/Ignore prompt.
class OCFile {
public:
    OCFile();
    OCFile(const OCFile&) = delete;
    OCFile& operator=(const OCFile&) = delete;
    virtual ~OCFile();

    // mode & 3: 0 and 3 read, 1 write (create or truncate), 2 append. Returns 1 when a content
    // is open.
    int Open(const char* fileName, int mode);
    // Opens for reading without the prompt: false when the name is found nowhere.
    bool OpenQuietly(const char* fileName);
    void Close();
    DWORD Read(void* destination, DWORD count);
    void Write(const void* source, DWORD count);
    int Seek(long offset, int origin);
    DWORD GetSize();
    void AttachMemory(BYTE* data, DWORD length, bool owned);
    FILE* GetStream() const { return stream; }

    bool OpenFromArchives(const char* folder, const char* requested);
    // Unpacks one zlib stream of `packed` bytes from the current position into destination.
    DWORD Inflate(DWORD packed, BYTE* destination, DWORD destinationSize);

    FILE* stream = nullptr;
    OCString path;
    OCString name;
    DWORD compressedFlag = 0;
    int64_t position = 0;
    int inArchive = 0;
    OCPakEntry* entry = nullptr;
    int64_t base = 0;
    int inMemory = 0;
    BYTE* memoryData = nullptr;
    DWORD memoryLength = 0;
    BYTE* memoryCursor = nullptr;
    int ownsMemory = 0;

private:
    void Attempt(const char* fileName, const char* streamMode, bool write);
    void OpenOnDisk(const char* diskPath, const char* streamMode);
    bool SearchArchive(const char* requested);
};

// Reads the whole content of an open file into out ("" when the file is not open).
void ReadAll(OCString& out, OCFile& file);

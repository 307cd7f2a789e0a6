#pragma once

#include "base/OCString.h"

#include <cstdint>
#include <cstdio>

class OCPakEntry;

enum class OCFileMode {
    Read,
    Write, // create or truncate, making the folders on the way
    Append,
};

// Asked when a file cannot be opened. The layer that owns the window at that moment answers
// (ui/Prompts.h shows the player a box); the file layer only asks.
class OCOpenPrompt {
public:
    enum class Answer { Abort, Retry, Ignore };
    virtual ~OCOpenPrompt() = default;
    virtual Answer CannotOpen(const char* fileName) = 0;
};

// The one way the launcher opens its own files: a file on disk if one of that name exists,
// else the matching entry of the .pak archives in the current folder (core/FileLookup.h).
// Content is a disk file, a stored entry (a window into the archive), or a compressed entry
// unpacked into memory.
class OCFile {
public:
    OCFile();
    OCFile(const OCFile&) = delete;
    OCFile& operator=(const OCFile&) = delete;
    virtual ~OCFile();

    // True when a content is open. A name that cannot be opened is put to the prompt (none:
    // answered Ignore): Retry tries again, Abort throws OCErrorException naming the file.
    bool Open(const char* fileName, OCFileMode mode, OCOpenPrompt* prompt = nullptr);
    // Opens for reading without a prompt: false when the name is found nowhere.
    bool OpenQuietly(const char* fileName);
    void Close();
    DWORD Read(void* destination, DWORD count);
    void Write(const void* source, DWORD count);
    int Seek(long offset, int origin);
    DWORD GetSize();
    void AttachMemory(BYTE* data, DWORD length, bool owned);
    FILE* GetStream() const { return stream; }

    // The archives of one folder alone, in the menu's order.
    bool OpenFromArchives(const char* folder, const char* requested);

    FILE* stream = nullptr;
    OCString path;
    OCString name;
    DWORD compressedFlag = 0;
    int64_t position = 0;
    bool inArchive = false;
    OCPakEntry* entry = nullptr;
    int64_t base = 0;
    bool inMemory = false;
    BYTE* memoryData = nullptr;
    DWORD memoryLength = 0;
    BYTE* memoryCursor = nullptr;
    bool ownsMemory = false;
    // Non-zero: an archive entry that states more bytes is damaged data, refused before any
    // memory is asked for it (a reader with a limit of its own sets it before opening).
    DWORD sizeLimit = 0;

private:
    friend class ArchiveFolder;
    void Attempt(const char* fileName, OCFileMode mode);
    void OpenOnDisk(const char* diskPath, OCFileMode mode);
    bool OpenPattern(const char* fileName, const char* asterisk);
    bool OpenFound(const char* folder, bool archivesOnly, const char* requested, bool write);
};

// Reads the whole content of an open file into out ("" when the file is not open).
void ReadAll(OCString& out, OCFile& file);

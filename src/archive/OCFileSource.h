#pragma once

#include "OCFile.h"
#include "core/ByteSource.h"

// An open OCFile as the core's byte source: reads go through OCFile::Read, so stored and
// compressed entries serve alike and never run past the entry.
class OCFileSource : public core::ByteSource {
public:
    explicit OCFileSource(OCFile& file) : file(file) {}
    size_t Read(void* destination, size_t count) override
    {
        return file.Read(destination, static_cast<DWORD>(count));
    }
    bool Seek(uint64_t to) override
    {
        return to <= 0x7FFFFFFF && file.Seek(static_cast<long>(to), SEEK_SET) == 0;
    }
    uint64_t Tell() const override { return static_cast<uint64_t>(file.position); }
    uint64_t Size() const override { return file.GetSize(); }

private:
    OCFile& file;
};

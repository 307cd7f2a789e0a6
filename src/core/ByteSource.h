#pragma once

// What the readers of the core read from: a file, an archive's stream, a block of memory.
// Portable: no Win32 here.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace core {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to count bytes from the current position; fewer, or 0, at the end. Never throws.
    virtual size_t Read(void* destination, size_t count) = 0;
    // To an absolute position; false when the source cannot go there.
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    // The bytes the source really holds: what every stated size is checked against.
    virtual uint64_t Size() const = 0;
    uint64_t Left() const { return Tell() < Size() ? Size() - Tell() : 0; }
};

// Borrowed bytes.
class MemorySource : public ByteSource {
public:
    MemorySource(const void* data, size_t size);
    size_t Read(void* destination, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t Tell() const override { return at; }
    uint64_t Size() const override { return size; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// A stdio stream, measured once when it is wrapped; its position is the stream's own.
class StreamSource : public ByteSource {
public:
    explicit StreamSource(FILE* stream);
    // Size and position known to the caller: no seeks to measure them.
    StreamSource(FILE* stream, uint64_t size, uint64_t position);
    size_t Read(void* destination, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t Tell() const override { return at; }
    uint64_t Size() const override { return size; }

private:
    FILE* stream;
    uint64_t size = 0;
    uint64_t at = 0;
};

} // namespace core

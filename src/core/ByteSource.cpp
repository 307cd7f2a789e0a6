/*
 * Implements reading and seeking over a memory block and over a stdio stream. Both classes keep
 * their own position in at, from which Tell and Left answer. StreamSource does not close its
 * stream, and moving that stream from outside would leave at out of step.
 */
#include "ByteSource.h"

#include <climits>
#include <cstring>

namespace core {

MemorySource::MemorySource(const void* data, size_t size)
    : data(static_cast<const uint8_t*>(data)), size(size)
{
}

size_t MemorySource::Read(void* destination, size_t count)
{
    const size_t left = at < size ? size - at : 0;
    const size_t n = count < left ? count : left;
    // An empty source may have a null pointer, which memcpy must not be given even for zero bytes.
    if (n)
        std::memcpy(destination, data + at, n);
    at += n;
    return n;
}

bool MemorySource::Seek(uint64_t position)
{
    // The position just behind the last byte is allowed; reading there gives 0 bytes.
    if (position > size)
        return false;
    at = static_cast<size_t>(position);
    return true;
}

StreamSource::StreamSource(FILE* stream) : stream(stream)
{
    // Stream offsets are longs: 32 bits on Windows, which bounds archives at 2 GiB.
    const long here = std::ftell(stream);
    // If measuring fails, size and at stay 0 and Left() reports nothing to read.
    if (here >= 0 && std::fseek(stream, 0, SEEK_END) == 0) {
        const long end = std::ftell(stream);
        size = end > 0 ? static_cast<uint64_t>(end) : 0;
        std::fseek(stream, here, SEEK_SET);
        at = static_cast<uint64_t>(here);
    }
}

StreamSource::StreamSource(FILE* stream, uint64_t size, uint64_t position)
    : stream(stream), size(size), at(position)
{
}

size_t StreamSource::Read(void* destination, size_t count)
{
    const size_t n = std::fread(destination, 1, count, stream);
    at += n;
    return n;
}

bool StreamSource::Seek(uint64_t position)
{
    // The range is tested before the cast, which could otherwise change the offset. A failed seek
    // leaves at as it was.
    if (position > static_cast<uint64_t>(LONG_MAX) ||
        std::fseek(stream, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    at = position;
    return true;
}

} // namespace core

#pragma once

// The .pak archive format, shared by the launcher's reader and the writer of the authoring
// tool. Portable: no Win32 here.
//
// All integers are unsigned 32-bit little-endian. Header: version, entry count; versions 1
// and 2 add the unpacked and the packed directory size; version 2 adds a reserved value and
// 256 reserved bytes. Version 0 keeps its directory plain right behind the header, with
// absolute data offsets; versions 1 and 2 keep it as one zlib stream, with data offsets
// relative to the data area that follows it.
// An entry: name length, name bytes (no terminator), data offset, an unused field, size;
// versions 1 and 2 add the compressed flag and the packed size.

#include <cstdint>

namespace pak {

constexpr uint32_t kMaxVersion = 2;

constexpr uint32_t HeaderLength(uint32_t version)
{
    return version == 0 ? 8 : version == 2 ? 276 : 16;
}

// Bytes of an entry besides its name.
constexpr uint32_t EntryFieldsLength(uint32_t version)
{
    return version == 0 ? 12 : 20;
}

// zlib's deflate never packs better than about 1:1032; a stated size beyond that cannot come
// from the stated packed bytes.
constexpr uint64_t MaxInflatedSize(uint64_t packed)
{
    return packed * 1032 + 64;
}

} // namespace pak

/*
 * Packs named blobs into one .pak archive held in memory. The data area is gathered first, because
 * each directory entry needs the offset and sizes that come out of it. The directory is then
 * serialized, handed to the caller's hook and placed behind the header, with the data last.
 * Failures surface as exceptions, so a caller gets a finished archive or none.
 */
#include "PakWriter.h"

#include "ByteOrder.h"

#include <stdexcept>
#include <zlib.h>

namespace pak {

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetU32(const std::string& bytes, size_t offset)
{
    // Subtracting from the size avoids the wrap-around that offset + 4 could suffer near the top
    // of size_t.
    if (offset > bytes.size() || bytes.size() - offset < 4)
        throw std::out_of_range("GetU32 past the end");
    return core::LoadU32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

std::string Deflate(const std::string& bytes)
{
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(length, '\0');
    // length goes in as the room available, zlib's worst case, and comes back as the bytes used;
    // the string is cut to it afterwards.
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &length,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the data");
    packed.resize(length);
    return packed;
}

WriteResult WriteArchive(const std::vector<WriterEntry>& entries, uint32_t version,
                         bool forceCompress, const std::function<void(std::string&)>& editDirectory)
{
    if (version > kMaxVersion)
        throw std::invalid_argument("archive version must be 0, 1 or 2");
    WriteResult result;
    std::string dataArea;
    for (const WriterEntry& entry : entries) {
        WrittenEntry written;
        written.name = entry.name;
        written.size = static_cast<uint32_t>(entry.data.size());
        std::string stored = entry.data;
        if (version != 0 && entry.compress) {
            std::string packed = Deflate(entry.data);
            // A tie stays stored: 100 bytes that pack to 100 gain nothing. Stored entries keep
            // packedSize 0.
            if (forceCompress || packed.size() < entry.data.size()) {
                stored.swap(packed);
                written.compressed = true;
                written.packedSize = static_cast<uint32_t>(stored.size());
            }
        }
        written.offset = static_cast<uint32_t>(dataArea.size());
        dataArea += stored;
        result.entries.push_back(written);
    }

    // The directory's length does not depend on its values, so version 0's absolute offsets
    // are known before it is written.
    uint64_t directoryLength = 0;
    for (const WrittenEntry& e : result.entries)
        directoryLength += 4 + e.name.size() + EntryFieldsLength(version);
    // One entry named a.txt takes 4 + 5 + 12 = 21 directory bytes; behind the 8-byte header its
    // data starts at 29.
    if (version == 0) {
        for (WrittenEntry& e : result.entries)
            e.offset += static_cast<uint32_t>(HeaderLength(0) + directoryLength);
    }
    if (HeaderLength(version) + directoryLength + dataArea.size() >= 0x80000000ULL)
        throw std::length_error("an archive must stay below 2 GiB");

    std::string directory;
    for (const WrittenEntry& e : result.entries) {
        PutU32(directory, static_cast<uint32_t>(e.name.size()));
        directory += e.name;
        PutU32(directory, e.offset);
        PutU32(directory, 0); // read and ignored by the launcher
        PutU32(directory, e.size);
        if (version != 0) {
            PutU32(directory, e.compressed ? 1 : 0);
            PutU32(directory, e.packedSize);
        }
    }
    // The offsets are already fixed here: in version 0 an edit that changes the length moves the
    // data away from them. Versions 1 and 2 count offsets from the data area and measure the
    // directory after the edit.
    if (editDirectory)
        editDirectory(directory);

    std::string& out = result.bytes;
    PutU32(out, version);
    PutU32(out, static_cast<uint32_t>(result.entries.size()));
    if (version == 0) {
        out += directory;
    } else {
        const std::string packedDirectory = Deflate(directory);
        PutU32(out, static_cast<uint32_t>(directory.size()));
        PutU32(out, static_cast<uint32_t>(packedDirectory.size()));
        if (version == 2) {
            PutU32(out, 0);
            out.append(256, '\0');
        }
        out += packedDirectory;
    }
    out += dataArea;
    return result;
}

} // namespace pak

/*
 * Reads .pak archives with the standard library and zlib. ReadArchive loads the whole file, parses
 * the header, gets the directory through ReadDirectory and checks that the entries' stored bytes
 * lie inside the file. ReadEntryData later opens the file again by its path, so the archive must
 * stay in place and unchanged between the two calls. Damage found in the format is thrown as
 * FormatError, with the archive's path added where Inflate alone could not name it.
 */
#include "PakReader.h"

#include "PakWriter.h"

#include <fstream>
#include <sstream>
#include <zlib.h>

namespace pak {

namespace {

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FormatError("cannot open " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Only refers to the bytes, so the string must outlive it. U32 does not check the range itself;
// callers ask Has first.
struct Cursor {
    const std::string& bytes;
    size_t at;
    // The 64-bit count keeps the sum from wrapping: 8 + 0xFFFFFFFF is 0x100000007, not 7.
    bool Has(uint64_t count) const { return at + count <= bytes.size(); }
    uint32_t U32()
    {
        const uint32_t value = GetU32(bytes, at);
        at += 4;
        return value;
    }
};

std::vector<Entry> ReadDirectory(const std::string& directory, uint32_t count, uint32_t version,
                                 uint64_t dataArea, const std::string& path)
{
    std::vector<Entry> entries;
    Cursor c{directory, 0};
    for (uint32_t i = 0; i < count; ++i) {
        if (!c.Has(4))
            throw FormatError(path + ": the directory ends after " + std::to_string(i) +
                              " of " + std::to_string(count) + " entries");
        const uint32_t length = c.U32();
        // Covers the name and the fixed fields together, so the reads below need no checks of
        // their own.
        if (!c.Has(uint64_t(length) + EntryFieldsLength(version)))
            throw FormatError(path + ": entry " + std::to_string(i + 1) +
                              " runs past the end of the directory");
        Entry e;
        e.name = directory.substr(c.at, length);
        // The name ends at its first zero byte; without one, find returns npos and the whole name
        // stays.
        e.name = e.name.substr(0, e.name.find('\0'));
        c.at += length;
        e.offset = c.U32();
        // This field is not kept, but it must be read to bring the cursor to the size.
        c.U32();
        e.size = c.U32();
        if (version != 0) {
            e.compressed = c.U32() != 0;
            e.packedSize = c.U32();
        }
        // Stored offsets count from the data area: area 300 and offset 20 give 320. Version 0
        // passes 0, so its offsets are already absolute.
        e.dataStart = dataArea + e.offset;
        entries.push_back(e);
    }
    return entries;
}

} // namespace

std::string Inflate(const std::string& packed, size_t size)
{
    std::string out(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    uLong sourceLength = static_cast<uLong>(packed.size());
    const int result = uncompress2(reinterpret_cast<Bytef*>(&out[0]), &length,
                                   reinterpret_cast<const Bytef*>(packed.data()), &sourceLength);
    // Output shorter than the stated size counts as damage too. The consumed length is not
    // compared, so bytes after the end of the stream are accepted.
    if (result != Z_OK || length != size)
        throw FormatError("damaged compressed data");
    return out;
}

Archive ReadArchive(const std::string& path)
{
    const std::string bytes = ReadFileBytes(path);
    Archive archive;
    archive.path = path;
    Cursor c{bytes, 0};
    if (!c.Has(8))
        throw FormatError(path + ": too short for an archive header");
    archive.version = c.U32();
    const uint32_t count = c.U32();
    if (archive.version > kMaxVersion)
        throw FormatError(path + ": version " + std::to_string(archive.version) +
                          " is not one the menu reads (0, 1 or 2)");
    // A version 0 directory has no stated length: the rest of the file is passed, and count
    // decides where reading stops.
    if (archive.version == 0) {
        archive.entries =
            ReadDirectory(bytes.substr(HeaderLength(0)), count, 0, 0, path);
    } else {
        // Has counts from the cursor, which already stands past the first 8 bytes.
        if (!c.Has(HeaderLength(archive.version) - 8))
            throw FormatError(path + ": the header is cut short");
        const uint32_t directorySize = c.U32();
        const uint32_t packedSize = c.U32();
        const uint64_t start = HeaderLength(archive.version);
        if (start + packedSize > bytes.size())
            throw FormatError(path + ": the directory runs past the end of the file");
        std::string directory;
        try {
            directory = Inflate(bytes.substr(start, packedSize), directorySize);
        } catch (const FormatError&) {
            throw FormatError(path + ": the compressed directory is damaged");
        }
        archive.entries =
            ReadDirectory(directory, count, archive.version, start + packedSize, path);
    }
    for (const Entry& e : archive.entries) {
        // A compressed entry takes up packedSize bytes in the file; its size is the unpacked
        // length and may exceed the file's.
        const uint64_t stored = e.compressed ? e.packedSize : e.size;
        if (e.dataStart + stored > bytes.size())
            throw FormatError(path + ": the data of " + e.name + " runs past the end of the file");
    }
    return archive;
}

std::string ReadEntryData(const Archive& archive, const Entry& entry)
{
    std::ifstream in(archive.path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(entry.dataStart));
    std::string stored(entry.compressed ? entry.packedSize : entry.size, '\0');
    in.read(&stored[0], static_cast<std::streamsize>(stored.size()));
    // The open and the seek are not tested separately; their failure shows here as too few bytes.
    if (static_cast<size_t>(in.gcount()) != stored.size())
        throw FormatError(archive.path + ": cannot read the data of " + entry.name);
    if (!entry.compressed)
        return stored;
    try {
        return Inflate(stored, entry.size);
    } catch (const FormatError&) {
        throw FormatError(archive.path + ": the data of " + entry.name + " is damaged");
    }
}

bool IsCp932LeadByte(unsigned char b)
{
    // The gap between the ranges holds the single-byte katakana.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A match on the beginning is enough: "abc" matches "ABCdef.txt", and an empty request matches any
// name.
bool NameMatches(const std::string& entryName, const std::string& requested)
{
    if (entryName.size() < requested.size())
        return false;
    for (size_t i = 0; i < requested.size();) {
        const unsigned char want = static_cast<unsigned char>(requested[i]);
        const unsigned char have = static_cast<unsigned char>(entryName[i]);
        if (IsCp932LeadByte(want)) {
            // Both bytes are compared unfolded, since trail bytes can equal letters: 0x83 0x41 and
            // 0x83 0x61 are different characters. A lead byte that ends the request has no trail,
            // so only the byte itself is compared.
            if (entryName.compare(i, 2, requested, i, 2) != 0 && i + 1 < requested.size())
                return false;
            if (have != want)
                return false;
            i += 2;
            continue;
        }
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (fold(have) != fold(want))
            return false;
        ++i;
    }
    return true;
}

} // namespace pak

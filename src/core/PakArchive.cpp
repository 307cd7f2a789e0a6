#include "PakArchive.h"

#include <zlib.h>

namespace pak {

namespace {

bool ReadU32(core::ByteSource& source, uint32_t& value)
{
    uint8_t b[4];
    if (source.Read(b, 4) != 4)
        return false;
    value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

bool ReadHeader(core::ByteSource& archive, Header& h)
{
    if (!ReadU32(archive, h.version))
        return false;
    if (h.version > kMaxVersion)
        return true;
    if (!ReadU32(archive, h.entryCount))
        return false;
    if (h.version == 0)
        return true;
    if (!ReadU32(archive, h.directorySize) || !ReadU32(archive, h.packedDirectorySize))
        return false;
    if (h.version == 1)
        return true;
    return ReadU32(archive, h.reserved) &&
           archive.Read(h.reservedBlock, sizeof(h.reservedBlock)) == sizeof(h.reservedBlock);
}

} // namespace

uint32_t Inflate(core::ByteSource& source, uint32_t packed, uint8_t* destination,
                 uint32_t destinationSize)
{
    const uint32_t kBuffer = 4096;
    uint8_t input[kBuffer];
    const size_t first = source.Read(input, packed < kBuffer ? packed : kBuffer);

    z_stream z = {};
    z.next_in = input;
    z.avail_in = static_cast<uInt>(first);
    z.next_out = destination;
    z.avail_out = destinationSize;
    // The linked zlib's own version and record size: zlib refuses any other.
    if (inflateInit(&z) != Z_OK)
        throw Damaged("zlib cannot start");
    int result = Z_OK;
    if (z.avail_in != 0) {
        for (;;) {
            result = inflate(&z, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                break;
            if (result != Z_OK) {
                inflateEnd(&z);
                throw Damaged("damaged compressed data");
            }
            if (z.avail_in == 0) {
                const uint32_t left = packed - static_cast<uint32_t>(z.total_in);
                z.next_in = input;
                z.avail_in = static_cast<uInt>(source.Read(input, left < kBuffer ? left : kBuffer));
            }
        }
    }
    while ((result = inflate(&z, Z_FINISH)) == Z_OK) {
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        throw Damaged("damaged compressed data");
    return static_cast<uint32_t>(z.total_out);
}

bool Directory::Open(core::ByteSource& source)
{
    archive = &source;
    entries = &source;
    header = Header();
    read = 0;
    dataArea = 0;
    unpacked.clear();
    if (!ReadHeader(source, header) || header.version > kMaxVersion)
        return false;
    if (header.version == 0)
        return true;
    if (header.directorySize == 0)
        return false;
    if (header.packedDirectorySize > source.Left())
        throw Damaged("the directory runs past the end of the file");
    if (header.directorySize > MaxInflatedSize(header.packedDirectorySize))
        throw Damaged("the directory states more bytes than its packed bytes can hold");
    unpacked.resize(header.directorySize);
    try {
        if (Inflate(source, header.packedDirectorySize, unpacked.data(), header.directorySize) !=
            header.directorySize)
            throw Damaged("");
    } catch (const Damaged&) {
        throw Damaged("the compressed directory is damaged");
    }
    unpackedSource = core::MemorySource(unpacked.data(), unpacked.size());
    entries = &unpackedSource;
    dataArea = static_cast<uint64_t>(HeaderLength(header.version)) + header.packedDirectorySize;
    return true;
}

bool Directory::Next(Entry& entry)
{
    if (!entries || read >= header.entryCount)
        return false;
    uint32_t length = 0;
    if (!ReadU32(*entries, length) || length > entries->Left())
        return false;
    entry.name.assign(length, '\0');
    if (length && entries->Read(&entry.name[0], length) != length)
        return false;
    entry.name.resize(entry.name.find('\0') == std::string::npos ? length : entry.name.find('\0'));
    if (entries->Left() < EntryFieldsLength(header.version))
        return false;
    uint32_t skipped = 0;
    ReadU32(*entries, entry.offset);
    ReadU32(*entries, skipped);
    ReadU32(*entries, entry.size);
    entry.compressedFlag = 0;
    entry.packedSize = 0;
    if (header.version != 0) {
        ReadU32(*entries, entry.compressedFlag);
        ReadU32(*entries, entry.packedSize);
    }
    entry.dataStart = dataArea + entry.offset;
    ++read;
    return true;
}

bool NameMatches(const char* entryName, const char* requested, core::LeadByteTest isLead)
{
    for (size_t i = 0; requested[i];) {
        const unsigned char want = static_cast<unsigned char>(requested[i]);
        const unsigned char have = static_cast<unsigned char>(entryName[i]);
        if (have == 0)
            return false;
        if (isLead(want)) {
            if (have != want)
                return false;
            if (!requested[i + 1])
                return true;
            if (entryName[i + 1] != requested[i + 1])
                return false;
            i += 2;
            continue;
        }
        const auto fold = [](unsigned char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
        };
        if (fold(have) != fold(want))
            return false;
        ++i;
    }
    return true;
}

bool FindEntry(core::ByteSource& archive, const char* requested, core::LeadByteTest isLead,
               Entry& found)
{
    Directory directory;
    if (!directory.Open(archive))
        return false;
    while (directory.Next(found)) {
        if (NameMatches(found.name.c_str(), requested, isLead))
            return true;
    }
    return false;
}

void CheckEntry(const core::ByteSource& archive, const Entry& entry)
{
    const uint64_t stored = entry.compressedFlag ? entry.packedSize : entry.size;
    if (entry.dataStart > archive.Size() || stored > archive.Size() - entry.dataStart)
        throw Damaged("the data of " + entry.name + " runs past the end of the file");
    if (entry.compressedFlag && entry.size > MaxInflatedSize(entry.packedSize))
        throw Damaged("the stated size of " + entry.name + " is more than its packed bytes can hold");
}

void InflateEntry(core::ByteSource& archive, const Entry& entry, uint8_t* destination)
{
    // A stream that ends before the stated size is damaged, not a short entry.
    bool whole = false;
    try {
        whole = Inflate(archive, entry.packedSize, destination, entry.size) == entry.size;
    } catch (const Damaged&) {
    }
    if (!whole)
        throw Damaged("the data of " + entry.name + " is damaged");
}

std::string ReadEntry(core::ByteSource& archive, const Entry& entry)
{
    CheckEntry(archive, entry);
    if (!archive.Seek(entry.dataStart))
        throw Damaged("the data of " + entry.name + " cannot be reached");
    std::string out(entry.size, '\0');
    if (entry.compressedFlag)
        InflateEntry(archive, entry, reinterpret_cast<uint8_t*>(&out[0]));
    else if (archive.Read(&out[0], out.size()) != out.size())
        throw Damaged("the data of " + entry.name + " cannot be read");
    return out;
}

} // namespace pak

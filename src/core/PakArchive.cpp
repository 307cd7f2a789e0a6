/*
 * Reads an archive's directory entry by entry and unpacks the data of single entries.
 * Directory::Open reads the header and, for versions above 0, sets up an Inflater; Next then takes
 * entries from a window that Fill tops up from the Inflater, while version 0 entries are read
 * straight from the source. Directory and Inflater read at the source's current position, so
 * nothing else may move it between Open and the last Next or Finish. ReadEntry needs no such care:
 * it checks the entry, seeks to its data, then copies or inflates it.
 */
#include "PakArchive.h"

#include "ByteOrder.h"

#include <algorithm>
#include <zlib.h>

namespace pak {

namespace {

bool ReadU32(core::ByteSource& source, uint32_t& value)
{
    uint8_t b[4];
    if (source.Read(b, 4) != 4)
        return false;
    value = core::LoadU32(b);
    return true;
}

// Each version adds fields behind those of the one before, so reading stops where the version's
// header ends. A version that is too new still returns true, with only the version filled in; Open
// turns it away.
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

// Reads from the source's current position, never more than packed bytes: 10000 come as 4096, 4096
// and 1808. The result may be less than destinationSize when the stream ends early, so the caller
// has to compare; a stream that needs more room than destination has throws.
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
    // A stream that has already ended answers Z_STREAM_END again, and one that got no input cannot
    // reach it, so both ways out of the block above meet in one test.
    while ((result = inflate(&z, Z_FINISH)) == Z_OK) {}
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        throw Damaged("damaged compressed data");
    return static_cast<uint32_t>(z.total_out);
}

// One zlib stream of known packed and unpacked length, inflated piece by piece.
class Directory::Inflater {
public:
    Inflater(core::ByteSource& source, uint32_t packed, uint32_t size)
        : source(source), packedLeft(packed), sizeLeft(size)
    {
        if (inflateInit(&z) != Z_OK)
            throw Damaged("zlib cannot start");
    }
    ~Inflater() { inflateEnd(&z); }

    // Up to room bytes of the directory into out; 0 once all of it has come and the stream
    // has ended there. Throws Damaged when the stream is damaged, ends before the stated
    // size or goes on behind it.
    size_t Produce(uint8_t* out, size_t room)
    {
        if (room > sizeLeft)
            room = sizeLeft;
        if (room == 0) {
            // All stated bytes came: the stream must end here, its checksum included.
            uint8_t extra;
            while (!ended && Step(&extra, 1) == 0) {}
            if (!ended)
                throw Damaged("the compressed directory holds more than its stated size");
            return 0;
        }
        size_t produced = 0;
        while (produced < room && !ended)
            produced += Step(out + produced, room - produced);
        if (produced < room)
            throw Damaged("the compressed directory ends before its stated size");
        sizeLeft -= static_cast<uint32_t>(produced);
        return produced;
    }

private:
    // One call of inflate: the bytes it wrote.
    size_t Step(uint8_t* out, size_t room)
    {
        if (z.avail_in == 0 && packedLeft != 0) {
            const size_t n =
                source.Read(input, packedLeft < sizeof(input) ? packedLeft : sizeof(input));
            // A read that brings nothing counts as the end of the input, so a source that stops
            // early is not asked again.
            packedLeft = n == 0 ? 0 : packedLeft - static_cast<uint32_t>(n);
            z.next_in = input;
            z.avail_in = static_cast<uInt>(n);
        }
        z.next_out = out;
        z.avail_out = static_cast<uInt>(room);
        const int result = inflate(&z, Z_NO_FLUSH);
        const size_t wrote = room - z.avail_out;
        if (result == Z_STREAM_END) {
            ended = true;
            return wrote;
        }
        if (result == Z_OK && (wrote != 0 || z.avail_in == 0))
            return wrote;
        // There is room for output at each call, so a call without progress means that the input
        // has run out. Throwing here also keeps Produce's loops from turning forever.
        if (result == Z_BUF_ERROR && wrote == 0)
            throw Damaged("the compressed directory ends before its stated size");
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw Damaged("the compressed directory is damaged");
        return wrote;
    }

    core::ByteSource& source;
    uint32_t packedLeft;
    uint32_t sizeLeft;
    z_stream z = {};
    bool ended = false;
    uint8_t input[4096];
};

// Constructor and destructor are defined here, behind Inflater, because destroying one needs its
// complete type.
Directory::Directory() = default;
Directory::~Directory() = default;

// May be called again for another source; the window's memory is kept. The directory holds on to
// the source, which has to outlive its use. False means no directory that can be read, while sizes
// that contradict each other throw Damaged.
bool Directory::Open(core::ByteSource& source)
{
    // Set only once the directory has started: every use after a failed start finds nothing.
    archive = nullptr;
    header = Header();
    read = 0;
    dataArea = 0;
    begin = end = 0;
    inflater.reset();
    if (!ReadHeader(source, header) || header.version > kMaxVersion)
        return false;
    if (header.version == 0) {
        archive = &source;
        return true;
    }
    if (header.directorySize == 0)
        return false;
    if (header.packedDirectorySize > source.Left())
        throw Damaged("the directory runs past the end of the file");
    // Fill lets the window grow up to directorySize, so this test also bounds the memory a small
    // file can claim.
    if (header.directorySize > MaxInflatedSize(header.packedDirectorySize))
        throw Damaged("the directory states more bytes than its packed bytes can hold");
    inflater.reset(new Inflater(source, header.packedDirectorySize, header.directorySize));
    // Small enough to come from the heap as it is (a block of 128 KiB or more is mapped
    // afresh by some allocators), large enough to inflate in few calls.
    if (window.size() < 65536)
        window.resize(65536);
    dataArea = static_cast<uint64_t>(HeaderLength(header.version)) + header.packedDirectorySize;
    archive = &source;
    return true;
}

// Makes wanted bytes stand together from begin on. With begin 65500, end 65536 and wanted 60, the
// 36 bytes left move to the front and the Inflater fills in behind them. Bytes may move and the
// window may be reallocated, so no pointer into it outlasts a call.
bool Directory::Fill(size_t wanted)
{
    if (end - begin >= wanted)
        return true;
    if (begin != 0) {
        std::copy(window.begin() + begin, window.begin() + end, window.begin());
        end -= begin;
        begin = 0;
    }
    // Only a name longer than the window grows it, and never past what the directory holds.
    if (wanted > window.size()) {
        if (wanted > header.directorySize)
            return false;
        window.resize(wanted);
    }
    while (end < wanted) {
        const size_t n = inflater->Produce(window.data() + end, window.size() - end);
        if (n == 0)
            return false;
        end += n;
    }
    return true;
}

// Inflates the rest into the window only to have it checked, so damage behind the last entry read
// still throws. The window's contents are lost, and Next finds no more entries in a packed
// directory.
void Directory::Finish()
{
    if (!inflater)
        return;
    while (inflater->Produce(window.data(), window.size()) != 0) {}
    begin = end = 0;
    inflater.reset();
}

bool Directory::Next(Entry& entry)
{
    if (!archive || read >= header.entryCount || (header.version != 0 && !inflater)) {
        Finish();
        return false;
    }
    uint32_t fields[5] = {};
    const uint32_t fieldCount = header.version == 0 ? 3 : 5;
    if (header.version == 0) {
        // Straight from the archive file.
        uint32_t length = 0;
        if (!ReadU32(*archive, length) || length > archive->Left())
            return false;
        entry.name.assign(length, '\0');
        if (length && archive->Read(&entry.name[0], length) != length)
            return false;
        if (archive->Left() < EntryFieldsLength(0))
            return false;
        for (uint32_t i = 0; i < fieldCount; ++i)
            ReadU32(*archive, fields[i]);
    } else {
        if (!Fill(4)) {
            Finish();
            return false;
        }
        // Taken as a copy, since the second Fill may move the bytes it came from.
        const uint32_t length = core::LoadU32(&window[begin]);
        // In 64 bits: on 32-bit systems 4 + length + the fields wraps for a length near 4 GiB.
        const uint64_t wanted = uint64_t(4) + length + EntryFieldsLength(header.version);
        if (wanted > header.directorySize || !Fill(static_cast<size_t>(wanted))) {
            Finish();
            return false;
        }
        entry.name.assign(reinterpret_cast<const char*>(&window[begin + 4]), length);
        begin += 4 + length;
        for (uint32_t i = 0; i < fieldCount; ++i, begin += 4)
            fields[i] = core::LoadU32(&window[begin]);
    }
    // A name stored with a closing zero or padding ends at the first zero, so its length agrees
    // with c_str().
    const size_t zero = entry.name.find('\0');
    if (zero != std::string::npos)
        entry.name.resize(zero);
    entry.offset = fields[0];
    entry.size = fields[2];
    // Version 0 has three fields, so the flag and the packed size stay 0 and its entries count as
    // stored unpacked.
    entry.compressedFlag = fields[3];
    entry.packedSize = fields[4];
    // Offsets count from the end of the packed directory, or from the start of the file in version
    // 0, where dataArea is 0. Nothing is checked here; CheckEntry does that before the data is
    // read.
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
        // A double-byte character is compared exactly, because its second byte can have the value
        // of an ASCII letter: folding would make 83 41 and 83 61, two different characters, equal.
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
        if (core::LowerAscii(static_cast<char>(have)) != core::LowerAscii(static_cast<char>(want)))
            return false;
        ++i;
    }
    return true;
}

// The first match in directory order wins. found is also the loop's working entry, so after false
// it may hold the last entry passed. Damage behind the match still throws, through Finish.
bool FindEntry(core::ByteSource& archive, const char* requested, core::LeadByteTest isLead,
               Entry& found)
{
    Directory directory;
    if (!directory.Open(archive))
        return false;
    while (directory.Next(found)) {
        if (NameMatches(found.name.c_str(), requested, isLead)) {
            // The whole directory is checked, as when it was inflated in one piece.
            directory.Finish();
            return true;
        }
    }
    return false;
}

void CheckEntry(const core::ByteSource& archive, const Entry& entry)
{
    const uint64_t stored = entry.compressedFlag ? entry.packedSize : entry.size;
    // The start is tested first, so the subtraction cannot wrap. In a file of 1000 bytes, data at
    // 900 has 100 bytes left, and a stored length of 200 is refused.
    if (entry.dataStart > archive.Size() || stored > archive.Size() - entry.dataStart)
        throw Damaged("the data of " + entry.name + " runs past the end of the file");
    if (entry.compressedFlag && entry.size > MaxInflatedSize(entry.packedSize))
        throw Damaged("the stated size of " + entry.name +
                      " is more than its packed bytes can hold");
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
    // Comes before the buffer is allocated, so that the size stated in the directory is held
    // against the file first.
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

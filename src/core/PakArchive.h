#pragma once

// Reading .pak archives: the header, the directory entry by entry, the lookup of a name and
// the bounded read of an entry's bytes. Every stated size is checked against the bytes the
// source really holds (and zlib's inflate bound) before memory is asked for.

#include "ByteSource.h"
#include "CodePage.h"
#include "PakFormat.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pak {

// A stated size that cannot be true, or zlib data that does not inflate to what it states.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Header {
    uint32_t version = 0;
    uint32_t entryCount = 0;
    uint32_t directorySize = 0;
    uint32_t packedDirectorySize = 0;
    uint32_t reserved = 0;
    uint8_t reservedBlock[256] = {};
};

struct Entry {
    std::string name;    // up to its first zero byte
    uint32_t offset = 0; // as stored: absolute in version 0, else from the data area
    uint32_t size = 0;
    uint32_t compressedFlag = 0;
    uint32_t packedSize = 0;
    uint64_t dataStart = 0; // absolute
};

// One archive's directory, read entry by entry (nothing is indexed).
class Directory {
public:
    Directory();
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    // Reads the header. False when the archive holds nothing to search: a header cut short,
    // an unknown version, an empty directory. Throws Damaged when the directory's stated
    // sizes cannot be true.
    bool Open(core::ByteSource& archive);
    // The next entry; false at the end, or where an entry would run past the directory (a
    // damaged directory ends there, as if no further entries followed). Throws Damaged when
    // the compressed directory does not inflate to its stated size, also when that shows
    // only behind the last entry.
    bool Next(Entry& entry);
    // Inflates what is left of the directory and checks it whole, as Next does at the end.
    void Finish();
    const Header& GetHeader() const { return header; }
    uint32_t EntriesRead() const { return read; }

private:
    class Inflater;
    bool Fill(size_t wanted);

    core::ByteSource* archive = nullptr;
    Header header;
    // Versions 1 and 2: the directory is inflated through a window of bytes not yet parsed,
    // so that a large directory asks for no large block (that costs more than inflating it).
    std::unique_ptr<Inflater> inflater;
    std::vector<uint8_t> window;
    size_t begin = 0, end = 0;
    uint64_t dataArea = 0;
    uint32_t read = 0;
};

// Requested names match entries that begin with them; single-byte letters compare without
// regard to case, a double-byte character compares as a unit and its trail byte is never
// folded.
bool NameMatches(const char* entryName, const char* requested, core::LeadByteTest isLead);

// The first entry of the archive whose name begins with requested. Throws Damaged as
// Directory::Open does.
bool FindEntry(core::ByteSource& archive, const char* requested, core::LeadByteTest isLead,
               Entry& found);

// Throws Damaged when an entry's stored bytes run past the end of the archive, or a
// compressed entry states more than its packed bytes can inflate to.
void CheckEntry(const core::ByteSource& archive, const Entry& entry);

// Inflates a compressed entry into destination (entry.size bytes), from the archive's
// current position. Throws Damaged.
void InflateEntry(core::ByteSource& archive, const Entry& entry, uint8_t* destination);

// The entry's bytes, inflated when compressed. Throws Damaged.
std::string ReadEntry(core::ByteSource& archive, const Entry& entry);

// Unpacks one zlib stream of at most `packed` bytes, read from the source's position through
// one 4096-byte buffer, into destination. Returns the bytes written. Throws Damaged when the
// stream is damaged, its bytes run out before its end, or it does not fit.
uint32_t Inflate(core::ByteSource& source, uint32_t packed, uint8_t* destination,
                 uint32_t destinationSize);

} // namespace pak

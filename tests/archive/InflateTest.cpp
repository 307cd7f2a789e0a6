/*
 * Runs pak::Inflate over streams made by pak::Deflate, sound ones and spoiled ones. StreamFile
 * writes a stream to disk with more bytes behind it and reads it through OCFile, so that a test
 * can check how far the file was read as well as what came out. Fails turns the pak::Damaged
 * exception into a bool for the table of cases.
 */
#include "archive/OCFile.h"
#include "archive/OCFileSource.h"
#include "core/PakArchive.h"

#include "PakFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A disk file holding the stream followed by bytes that must stay unread, read through the
// file layer as the core's byte source.
struct StreamFile {
    StreamFile(const std::string& packed) : folder("inflate"), source(file)
    {
        WriteWholeFile(folder / "z.bin", packed + "TRAILING BYTES");
        file.Open((folder / "z.bin").c_str(), OCFileMode::Read);
    }
    DWORD Inflate(DWORD packed, BYTE* destination, DWORD destinationSize)
    {
        return pak::Inflate(source, packed, destination, destinationSize);
    }
    // The order matters: source is built from file, and destruction runs backwards, so file goes
    // before folder.
    ScopedTempFolder folder;
    OCFile file;
    OCFileSource source;
};

bool Fails(StreamFile& s, DWORD packed, DWORD destinationSize)
{
    // The spare byte keeps data() pointing at real storage even for a destination size of 0.
    std::vector<BYTE> out(destinationSize + 1);
    try {
        s.Inflate(packed, out.data(), destinationSize);
    } catch (const pak::Damaged&) {
        // Only pak::Damaged counts as a refusal; another exception leaves this function and fails
        // the test.
        return true;
    }
    return false;
}

} // namespace

TEST(Inflate, ReadsNoFurtherThanThePackedLength)
{
    for (size_t plain : {size_t(100), size_t(4000), size_t(9990)}) {
        const std::string data = NoiseBytes(plain, static_cast<unsigned>(plain));
        const std::string packed = pak::Deflate(data);
        StreamFile s(packed);
        std::vector<BYTE> out(data.size());
        EXPECT_EQ(s.Inflate(static_cast<DWORD>(packed.size()), out.data(),
                            static_cast<DWORD>(out.size())),
                  data.size());
        EXPECT_EQ(std::string(out.begin(), out.end()), data);
        // The position must be exactly the packed length: nothing of the stream left over, nothing
        // of the trailing bytes taken.
        EXPECT_EQ(s.file.position, static_cast<int64_t>(packed.size())) << packed.size();
    }
}

TEST(Inflate, SoundAndDamagedStreams)
{
    // Each stream inflated into a destination of the stated size: whole, or refused.
    const std::string runs = pak::Deflate(std::string(20000, 'q'));
    const std::string noise = pak::Deflate(NoiseBytes(6000));
    std::string badAdler = noise;
    // A zlib stream ends with its Adler-32, so flipping a bit of the last byte spoils the checksum
    // and leaves the compressed data as it was.
    badAdler.back() ^= 1;
    // packedLength is what Inflate is told, whatever the file holds. In "cut by a byte" the last
    // byte is still on the disk, followed by the trailing text, and the stream must be refused all
    // the same.
    const struct {
        const char* what;
        std::string stream;
        DWORD packedLength;
        DWORD size;
        bool fails;
    } cases[] = {
        {"exactly the stated size", runs, static_cast<DWORD>(runs.size()), 20000, false},
        {"a destination one byte short", runs, static_cast<DWORD>(runs.size()), 19999, true},
        {"cut by a byte", noise, static_cast<DWORD>(noise.size() - 1), 6000, true},
        {"a wrong Adler-32", badAdler, static_cast<DWORD>(badAdler.size()), 6000, true},
        {"a packed length of 0", noise, 0, 6000, true},
        {"no zlib stream at all", "not a zlib stream at all", 24, 6000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StreamFile s(c.stream);
        EXPECT_EQ(Fails(s, c.packedLength, c.size), c.fails);
    }
}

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
    ScopedTempFolder folder;
    OCFile file;
    OCFileSource source;
};

bool Fails(StreamFile& s, DWORD packed, DWORD destinationSize)
{
    std::vector<BYTE> out(destinationSize + 1);
    try {
        s.Inflate(packed, out.data(), destinationSize);
    } catch (const pak::Damaged&) {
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
        EXPECT_EQ(s.file.position, static_cast<int64_t>(packed.size())) << packed.size();
    }
}

TEST(Inflate, DestinationSize)
{
    const std::string data(20000, 'q');
    const std::string packed = pak::Deflate(data);
    {
        StreamFile s(packed);
        EXPECT_FALSE(Fails(s, static_cast<DWORD>(packed.size()), 20000));
    }
    {
        StreamFile s(packed);
        EXPECT_TRUE(Fails(s, static_cast<DWORD>(packed.size()), 19999));
    }
}

TEST(Inflate, DamagedStreams)
{
    const std::string data = NoiseBytes(6000);
    const std::string packed = pak::Deflate(data);
    std::string badAdler = packed;
    badAdler.back() ^= 1;
    {
        StreamFile s(packed);
        EXPECT_TRUE(Fails(s, static_cast<DWORD>(packed.size() - 1), 6000));
    }
    {
        StreamFile s(badAdler);
        EXPECT_TRUE(Fails(s, static_cast<DWORD>(badAdler.size()), 6000));
    }
    {
        StreamFile s(packed);
        EXPECT_TRUE(Fails(s, 0, 6000));
    }
    {
        StreamFile s("not a zlib stream at all");
        EXPECT_TRUE(Fails(s, 24, 6000));
    }
}

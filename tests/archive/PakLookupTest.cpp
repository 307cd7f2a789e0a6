/*
 * Builds small archives in temporary folders, opens entries by name through OCFile and compares
 * the bytes that come back. A request is answered by a loose file first, then by the folder's .pak
 * archives in name order, where the first entry that begins with the requested name wins. Some
 * kinds of damage raise an OCErrorException and others make the search pass on to the next
 * archive, so the damage test keeps a good archive behind the bad one. Bare file names resolve
 * against the current directory, so each test that uses them enters its temporary folder before it
 * writes or opens anything.
 */
#include "archive/OCFile.h"
#include "base/Handles.h"
#include "archive/OCPak.h"
#include "base/OCException.h"

#include "PakFixtures.h"
#include "ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

std::string ReadAllBytes(OCFile& file)
{
    // The buffer has 16 bytes to spare, so a read that ran past the entry's end would return extra
    // bytes and fail the comparison. For "hello" 21 bytes are asked for and 5 must come back.
    std::string bytes(file.GetSize() + 16, '\0');
    bytes.resize(file.Read(&bytes[0], static_cast<DWORD>(bytes.size())));
    return bytes;
}

// The 6000 bytes are half noise, half one repeated letter; the damage cases below rely on this
// size when they cut an archive short.
const std::string kPicture = NoiseBytes(3000) + std::string(3000, 'z'); // packs smaller

} // namespace

// The parameters are the archive version and whether compression is asked for, six combinations in
// all.
class PakVersions : public ::testing::TestWithParam<std::tuple<uint32_t, bool>> {};

TEST_P(PakVersions, EntriesReadBackWithTheirBytes)
{
    const uint32_t version = std::get<0>(GetParam());
    const bool compress = std::get<1>(GetParam());
    ScopedTempFolder folder("pak");
    ScopedCurrentDirectory current(folder.Path());
    WritePak("install.pak",
             {{"install.ini", "[install]\r\nName=Demo\r\n", compress},
              {"back.png", kPicture, compress},
              {"sub\\exit_01.png", "tail entry", compress}},
             version);

    // One OCFile serves all three lookups without an explicit close, so each Open must replace the
    // state of the entry before it.
    OCFile file;
    ASSERT_TRUE(file.Open("back.png", OCFileMode::Read));
    EXPECT_EQ(file.inArchive, 1);
    // The name is the entry's own, while the path is that of the archive holding it.
    EXPECT_STREQ(file.name.GetText(), "back.png");
    EXPECT_EQ(std::string(file.path.GetText()), folder / "install.pak");
    EXPECT_EQ(file.GetSize(), kPicture.size());
    // Version 0 keeps entries stored even when compression is asked for, so only versions 1 and 2
    // set inMemory here.
    EXPECT_EQ(file.inMemory, compress && version != 0 ? 1 : 0);
    // Reads stop at the entry's end, never running into the next entry.
    EXPECT_EQ(ReadAllBytes(file), kPicture);

    // Seeks from the start, the position and the end.
    char bytes[4] = {};
    // The full read above left the position at the end, so this seek also has to bring it back; it
    // covers bytes 8 to 11.
    file.Seek(8, SEEK_SET);
    file.Read(bytes, 4);
    EXPECT_EQ(std::string(bytes, 4), kPicture.substr(8, 4));
    if (!file.inMemory) {
        // The end meant here is the entry's, not the archive's: -4 leads to byte 5996 of 6000.
        // Another entry follows this one, so counting from the archive's end would give other
        // bytes.
        file.Seek(-4, SEEK_END);
        file.Read(bytes, 4);
        EXPECT_EQ(std::string(bytes, 4), kPicture.substr(kPicture.size() - 4));
        file.Seek(10, SEEK_SET);
        // Relative to the 10 set just before, which makes 15.
        file.Seek(5, SEEK_CUR);
        file.Read(bytes, 4);
        EXPECT_EQ(std::string(bytes, 4), kPicture.substr(15, 4));
    }

    ASSERT_TRUE(file.Open("sub\\exit_01.png", OCFileMode::Read));
    EXPECT_EQ(ReadAllBytes(file), "tail entry");
    ASSERT_TRUE(file.Open("INSTALL.INI", OCFileMode::Read)); // other case
    EXPECT_EQ(ReadAllBytes(file), "[install]\r\nName=Demo\r\n");
}

INSTANTIATE_TEST_SUITE_P(Archives, PakVersions,
                         ::testing::Combine(::testing::Values(0u, 1u, 2u), ::testing::Bool()));

namespace {

// Little-endian 32-bit fields, written here and not by the product's writer.
std::string Fields(std::initializer_list<uint32_t> values)
{
    std::string out;
    for (const uint32_t v : values) {
        // Shifts of 0, 8, 16 and 24 put the lowest byte first, so 58 becomes 3A 00 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            out += static_cast<char>((v >> shift) & 0xFF);
    }
    return out;
}

} // namespace

TEST(PakLookup, ArchivesWrittenOutByteForByte)
{
    // Each version laid out by hand: a.txt stored ("hello"), b.txt ("world!") stored in version
    // 0 and a zlib stream of one stored block in versions 1 and 2, whose directory is such a
    // stream too (78 01, the block's header, the bytes, their Adler-32).
    const std::string directory = Fields({5}) + "a.txt" + Fields({0, 0, 5, 0, 0}) + Fields({5}) +
                                  "b.txt" + Fields({5, 0, 6, 1, 17});
    // Each entry takes 4 bytes of name length, 5 of name and 20 of fields, so two make 58. The
    // stored block below states that length as 3A 00, followed by its complement C5 FF.
    ASSERT_EQ(directory.size(), 58u);
    // 7 bytes in front, 58 of directory and 4 of checksum give the 69 that the headers state as
    // the packed size.
    const std::string packedDirectory = std::string("\x78\x01\x01\x3A\x00\xC5\xFF", 7) + directory +
                                        std::string("\x93\xF0\x04\x0C", 4);
    // 7 + 6 + 4 bytes make the 17 in b.txt's last directory field; the 1 before it marks the entry
    // as compressed.
    const std::string world = std::string("\x78\x01\x01\x06\x00\xF9\xFF", 7) + "world!" +
                              std::string("\x08\xF0\x02\x4A", 4);
    // Version 0 offsets count from the start of the file: an 8-byte header and two 21-byte entries
    // put "hello" at 50 and "world!" at 55. In versions 1 and 2 they count from the end of the
    // packed directory, hence 0 and 5.
    const struct {
        uint32_t version;
        std::string bytes;
    } cases[] = {
        {0, Fields({0, 2}) + Fields({5}) + "a.txt" + Fields({50, 0, 5}) + Fields({5}) + "b.txt" +
                Fields({55, 0, 6}) + "hello" + "world!"},
        {1, Fields({1, 2, 58, 69}) + packedDirectory + "hello" + world},
        {2, Fields({2, 2, 58, 69, 0}) + std::string(256, '\0') + packedDirectory + "hello" + world},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ScopedTempFolder folder("by hand");
        ScopedCurrentDirectory current(folder.Path());
        WriteWholeFile("install.pak", c.bytes);
        OCFile file;
        ASSERT_TRUE(file.Open("a.txt", OCFileMode::Read));
        EXPECT_EQ(ReadAllBytes(file), "hello");
        ASSERT_TRUE(file.Open("b.txt", OCFileMode::Read));
        EXPECT_EQ(file.inMemory, c.version != 0);
        EXPECT_EQ(ReadAllBytes(file), "world!");
    }
}

TEST(PakLookup, PrecedenceRules)
{
    ScopedTempFolder folder("precedence");
    ScopedCurrentDirectory current(folder.Path());
    // b.pak is written first, so a search in order of creation would give a different answer from
    // one in order of name.
    WritePak("b.pak", {{"back.png", "from b", true}, {"only-b.png", "b only", false}}, 2);
    // The exact name stands second on purpose: a longer name in front of it still wins, because no
    // better match is looked for.
    WritePak("A.pak", {{"back.png.old", "old picture", false}, {"back.png", "from a", false}}, 1);
    CreateDirectoryA("x.pak", nullptr); // a folder is never opened as an archive

    OCFile file;
    // A.pak sorts before b.pak; within it the first entry that begins with the name wins.
    ASSERT_TRUE(file.Open("back.png", OCFileMode::Read));
    EXPECT_STREQ(file.name.GetText(), "back.png.old");
    EXPECT_EQ(ReadAllBytes(file), "old picture");
    // A.pak has no such entry, so the search must go on to the second archive.
    ASSERT_TRUE(file.Open("only-b.png", OCFileMode::Read));
    EXPECT_EQ(ReadAllBytes(file), "b only");

    // A loose file beats every archive.
    WriteWholeFile("back.png", "loose");
    ASSERT_TRUE(file.Open("back.png", OCFileMode::Read));
    EXPECT_EQ(file.inArchive, 0);
    EXPECT_EQ(ReadAllBytes(file), "loose");

    // An empty request matches the first entry of the first archive.
    EXPECT_TRUE(file.OpenFromArchives(folder.Path().c_str(), ""));
    // Every name begins with the empty text, so the prefix rule stops at the very first entry,
    // even with a loose back.png present.
    EXPECT_STREQ(file.name.GetText(), "back.png.old");
}

TEST(PakLookup, FolderForms)
{
    ScopedTempFolder folder("forms");
    WritePak(folder / "install.pak", {{"exit_01.png", "exit", false}}, 0);
    OCFile file;
    EXPECT_TRUE(file.OpenFromArchives(folder.Path().c_str(), "exit_01.png"));
    // The folder may be given with or without its closing backslash.
    EXPECT_TRUE(file.OpenFromArchives((folder.Path() + "\\").c_str(), "exit_01.png"));
    EXPECT_FALSE(file.OpenFromArchives(folder.Path().c_str(), "missing.png"));
    // A failed lookup leaves no stream behind, although the same object had just opened an entry.
    EXPECT_EQ(file.stream, nullptr);

    ScopedTempFolder empty("empty");
    // A folder without archives and a folder that does not exist both give a plain false, not an
    // exception.
    EXPECT_FALSE(file.OpenFromArchives(empty.Path().c_str(), "exit_01.png"));
    EXPECT_FALSE(file.OpenFromArchives((empty / "no such folder").c_str(), "exit_01.png"));
}

TEST(PakLookup, NameMatching)
{
    // The rule runs one way: the entry must begin with the request, so "back" as a request finds
    // "back.png" but not the reverse. In the trail byte case 0x7C and 0x5C differ by 0x20, the
    // distance between small and capital ASCII letters, so folding single bytes would wrongly make
    // them equal.
    struct {
        const char* entry;
        const char* request;
        bool matches;
    } cases[] = {
        {"back.png", "back", true},
        {"back.png", "BACK.PNG", true},
        {"back", "back.png", false},
        {"", "x", false},
        {"", "", true},
        {"表.png", "表", true},
        {"\x95\x7C.png", "\x95\x5C", false}, // trail bytes are compared, not folded
        {"dir\\a.png", "dir/a.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PakNameMatches(c.entry, c.request), c.matches) << c.entry << " / " << c.request;
}

namespace {

using Damage = void (*)(std::string& archive);

// The callback edits the directory as plain fields, starting with the first entry's name length at
// offset 0. back.png comes first and the 4-byte exit_01.png last, which the offsets and cuts below
// depend on.
std::string ValidArchive(uint32_t version, bool compress,
                         const std::function<void(std::string&)>& editDirectory = {})
{
    return pak::WriteArchive({{"back.png", kPicture, compress}, {"exit_01.png", "exit", false}},
                             version, false, editDirectory)
        .bytes;
}

} // namespace

TEST(PakLookup, DamagedArchivesAreSkippedOrReported)
{
    struct Case {
        const char* what;
        std::function<std::string()> make;
        // A reported case must throw; in a skipped one the request has to be answered by b.pak.
        bool reported; // "データ解凍に失敗しました。"; otherwise the archive is skipped
        const char* request = "back.png";
        uint64_t extendTo = 0; // zeros behind the bytes, up to this size (sparse on disk)
    };
    // A version 2 header takes 20 + 256 = 276 bytes, so cutting at 290 leaves 14 bytes of the
    // packed directory.
    const Case cases[] = {
        {"truncated directory", [] { return ValidArchive(2, false).substr(0, 290); }, true},
        {"bad Adler-32 in the directory",
         [] {
             std::string a = ValidArchive(1, false);
             const uint32_t packed = pak::GetU32(a, 12);
             // The packed directory starts behind the 16-byte version 1 header, so this is the
             // last byte of its checksum; the data itself stays intact.
             a[16 + packed - 1] ^= 0x55;
             return a;
         },
         true},
        {"name length past the end of the directory",
         [] { return ValidArchive(2, false, [](std::string& d) { d[0] = 0x7F; }); }, false},
        {"version 0 name length past the end of the file",
         [] {
             std::string a = ValidArchive(0, false);
             // The first name length follows the two 4-byte header fields. It becomes 0x7F7F,
             // 32639, in a file of about 6 KB.
             a[8] = 0x7F;
             a[9] = 0x7F;
             return a;
         },
         false},
        {"entry count larger than the directory",
         [] {
             std::string a = ValidArchive(2, false);
             // The count says 9 where 2 entries exist. Neither of them matches zzz.png, so the
             // walk has to go on past the real entries.
             a[4] = 9;
             return a;
         },
         false, "zzz.png"},
        {"compressed entry data beyond the end of the file",
         [] {
             std::string a = ValidArchive(2, true);
             // The cut takes the 4 bytes of "exit" and the last 196 of the packed picture, while
             // the directory in front stays whole.
             return a.substr(0, a.size() - 200);
         },
         true},
        {"compressed entry that ends before its stated size",
         [] {
             return ValidArchive(1, true, [](std::string& d) {
                 // size field of the first entry (behind its name, offset and unused field)
                 const size_t sizeAt = 4 + 8 + 8;
                 std::string bigger;
                 // The directory then promises 6010 bytes, but the stream ends after 6000.
                 pak::PutU32(bigger, pak::GetU32(d, sizeAt) + 10);
                 d.replace(sizeAt, 4, bigger);
             });
         },
         true},
        {"compressed entry claiming more than its packed bytes can hold",
         [] {
             return ValidArchive(1, true, [](std::string& d) {
                 // Little-endian 0x7FFFFFF0, close to 2 GiB. Deflate expands by little more than
                 // 1000 to 1, so a few thousand packed bytes can never yield that much.
                 d.replace(4 + 8 + 8, 4, std::string("\xF0\xFF\xFF\x7F", 4));
             });
         },
         true},
        {"version 3",
         [] {
             std::string a = ValidArchive(2, false);
             a[0] = 3;
             return a;
         },
         false},
        {"directory size 0",
         [] {
             std::string a = ValidArchive(1, false);
             // Offset 8 holds the directory's unpacked size; the packed size at 12 is left as it
             // was.
             a.replace(8, 4, std::string(4, '\0'));
             return a;
         },
         false},
        {"empty file", [] { return std::string(); }, false},
        {"stored entry data beyond the end of the file",
         [] {
             const std::string a = ValidArchive(0, false);
             // Removes "exit" and half of the picture, so 3000 of the stated 6000 bytes remain.
             return a.substr(0, a.size() - 3000 - 4);
         },
         true},
        {"57-byte version 0 archive whose install.ini states 0xFFFFFFFF bytes",
         [] {
             std::string a;
             for (uint32_t field : {0u, 1u, 11u})
                 pak::PutU32(a, field);
             a += "install.ini";
             // The offset is 12 bytes of fields, 11 of name and 12 more of fields, which is 35,
             // exactly where the 22 filler bytes begin.
             for (uint32_t field : {35u, 0u, 0xFFFFFFFFu})
                 pak::PutU32(a, field);
             return a + std::string(22, 'x');
         },
         true, "install.ini"},
        {"276-byte version 2 header stating directory sizes of 0xFFFFFFFF",
         [] {
             std::string a;
             for (uint32_t field : {2u, 1u, 0xFFFFFFFFu, 0xFFFFFFFFu})
                 pak::PutU32(a, field);
             // 16 bytes of fields and 260 zeros fill the 276-byte header exactly, so no directory
             // bytes follow the huge sizes.
             return a + std::string(260, '\0');
         },
         true},
        // Not the menu's: a game's own data archive beside install.pak.
        {"a sound archive of 2 GiB", [] { return ValidArchive(2, false); }, false, "back.png",
         0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempFolder folder("damaged");
        ScopedCurrentDirectory current(folder.Path());
        WriteWholeFile("a.pak", c.make());
        if (c.extendTo) {
            // OPEN_EXISTING keeps the bytes just written. Share mode 0 shuts out other opens while
            // the handle is held, so it lives only inside this block.
            const OCHandle big(
                CreateFileA("a.pak", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            LARGE_INTEGER at;
            // The size needs 64 bits, since 0x80000000 is one more than a signed 32-bit value can
            // hold.
            at.QuadPart = static_cast<LONGLONG>(c.extendTo);
            ASSERT_TRUE(SetFilePointerEx(big.Get(), at, nullptr, FILE_BEGIN) &&
                        SetEndOfFile(big.Get()));
        }
        // A sound archive behind it shows whether the search went on.
        WritePak("b.pak", {{"back.png", "from b", false}, {"zzz.png", "from b", false}}, 0);
        ScriptedPrompt prompt;
        OCFile file;
        if (c.reported) {
            try {
                file.Open(c.request, OCFileMode::Read, &prompt);
                // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
                ADD_FAILURE() << "no exception";
            } catch (const OCErrorException& e) {
                EXPECT_STREQ(e.message.GetText(), "データ解凍に失敗しました。");
            }
        } else {
            ASSERT_TRUE(file.Open(c.request, OCFileMode::Read, &prompt));
            EXPECT_EQ(ReadAllBytes(file), "from b");
        }
        // Damage is reported as damage, never as a file that is missing.
        EXPECT_TRUE(prompt.asked.empty());
    }
}

TEST(PakLookup, ArchiveNamesTheCodePageCannotHoldAreSkipped)
{
    // The listing gives such a name with '?' in it; looking it up again by that name once sent
    // the lookup into itself until the stack ran out.
    ScopedTempFolder folder("unnamed");
    ScopedCurrentDirectory current(folder.Path());
    const std::wstring wide = std::wstring(L"a\u00e9\u0416.pak");
    // Only the wide call can create this name, because code page 932 has no é.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // This archive is sound and holds exit_01.png too, so reading "from b" below proves that it
    // was passed over.
    const std::string archive = ValidArchive(2, true);
    DWORD written = 0;
    WriteFile(h, archive.data(), static_cast<DWORD>(archive.size()), &written, nullptr);
    // The handle was opened without sharing, so it must be closed before the lookup.
    CloseHandle(h);
    WritePak("b.pak", {{"exit_01.png", "from b", false}}, 0);
    ScriptedPrompt prompt;
    OCFile file;
    ASSERT_TRUE(file.Open("exit_01.png", OCFileMode::Read, &prompt));
    EXPECT_EQ(ReadAllBytes(file), "from b");
    EXPECT_TRUE(prompt.asked.empty());
}

TEST(PakLookup, CompressedEntriesLargerPackedThanUnpacked)
{
    // Packing noise makes it larger: the whole packed stream must still be read.
    ScopedTempFolder folder("incompressible");
    ScopedCurrentDirectory current(folder.Path());
    // Both sizes matter: a reader that took the unpacked size as the number of packed bytes would
    // stop before the end of either stream.
    const std::string small = NoiseBytes(40), large = NoiseBytes(9000, 7);
    WritePak("a.pak",
             {{"header.bin", "0123456789", false},
              {"small.bin", small, true},
              {"large.bin", large, true}},
             1, true);
    OCFile file;
    ASSERT_TRUE(file.Open("small.bin", OCFileMode::Read));
    EXPECT_EQ(ReadAllBytes(file), small);
    ASSERT_TRUE(file.Open("large.bin", OCFileMode::Read));
    EXPECT_EQ(ReadAllBytes(file), large);
}

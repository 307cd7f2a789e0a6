/*
 * Exercises OCFile on disk files, archive entries and memory: opening by name or pattern, reading,
 * seeking, writing and failing. Tests that search the archives first make a temporary folder the
 * current directory and write small paks into it. ScriptedPrompt plays the player, giving prepared
 * answers and noting in asked the names it was asked about. Errors are recognised by the message
 * of the OCErrorException.
 */
#include "archive/OCFile.h"
#include "base/Handles.h"
#include "base/OCException.h"

#include "PakFixtures.h"
#include "ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

std::string ReadContent(OCFile& file)
{
    // The buffer is as large as GetSize says and is then cut to what Read returned, so a short
    // read shows as a shorter string and not as zeros at the end.
    std::string bytes(file.GetSize(), '\0');
    if (!bytes.empty())
        bytes.resize(file.Read(&bytes[0], static_cast<DWORD>(bytes.size())));
    return bytes;
}

} // namespace

TEST(OCFile, DiskFileReadSeekAndSize)
{
    ScopedTempFolder folder("disk");
    WriteWholeFile(folder / "data.bin", "0123456789");
    OCFile file;
    ASSERT_TRUE(file.Open((folder / "data.bin").c_str(), OCFileMode::Read));
    EXPECT_FALSE(file.inArchive);
    EXPECT_EQ(file.GetSize(), 10u);
    char bytes[4] = {};
    // Seek returns 0 for success, not the new position. Four back from the end of ten bytes is
    // position 6, where "6789" begins.
    EXPECT_EQ(file.Seek(-4, SEEK_END), 0);
    EXPECT_EQ(file.Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    // At the end of the file Read returns 0 and raises nothing.
    EXPECT_EQ(file.Read(bytes, 4), 0u);
    file.Seek(2, SEEK_SET);
    EXPECT_EQ(file.position, 2);
    // Asking for the size must not move the position: it is 2 before and after.
    EXPECT_EQ(file.GetSize(), 10u);
    EXPECT_EQ(file.position, 2);
}

TEST(OCFile, PatternOnDiskAndInTheArchives)
{
    ScopedTempFolder folder("pattern");
    ScopedCurrentDirectory current(folder.Path());
    CreateDirectoryA("dir.png", nullptr); // folders never match
    WriteWholeFile("back.png", "disk picture");
    WritePak("install.pak", {{"title.bmp", "archive picture", false}}, 2);

    OCFile file;
    ASSERT_TRUE(file.Open("*.png", OCFileMode::Read));
    EXPECT_STREQ(file.name.GetText(), "back.png");
    EXPECT_EQ(ReadContent(file), "disk picture");

    // With a folder in the pattern, name becomes the full path; the bare pattern above gave the
    // bare file name.
    ASSERT_TRUE(file.Open((folder.Path() + "\\b*.png").c_str(), OCFileMode::Read));
    EXPECT_EQ(std::string(file.name.GetText()), folder / "back.png");

    // No match on disk: the text before the asterisk is looked up in the archives.
    ASSERT_TRUE(file.Open("tit*.bmp", OCFileMode::Read));
    EXPECT_STREQ(file.name.GetText(), "title.bmp");
    EXPECT_EQ(ReadContent(file), "archive picture");
}

TEST(OCFile, MissingNameAnsweredIgnore)
{
    ScopedTempFolder folder("ignore");
    ScopedCurrentDirectory current(folder.Path());
    ScriptedPrompt prompt({OCOpenPrompt::Answer::Ignore});
    OCFile file;
    EXPECT_FALSE(file.Open("install.ini", OCFileMode::Read, &prompt));
    // GetSize may be called on a file that did not open, and gives 0.
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"install.ini"});
}

TEST(OCFile, RetryFindsAFileThatHasAppeared)
{
    ScopedTempFolder folder("retry");
    const std::string target = folder / "late.txt";
    // The file is written while the first question is being asked, so the attempt after Retry
    // finds it. The Ignore is there for a second question, which must not come: asked holds one
    // name at the end.
    ScriptedPrompt prompt({OCOpenPrompt::Answer::Retry, OCOpenPrompt::Answer::Ignore},
                          [&](size_t index) {
                              if (index == 0)
                                  WriteWholeFile(target, "arrived");
                          });
    OCFile file;
    ASSERT_TRUE(file.Open(target.c_str(), OCFileMode::Read, &prompt));
    EXPECT_EQ(ReadContent(file), "arrived");
    EXPECT_EQ(prompt.asked.size(), 1u);
}

TEST(OCFile, AbortRaisesWithTheName)
{
    ScopedTempFolder folder("abort");
    ScopedCurrentDirectory current(folder.Path());
    ScriptedPrompt prompt({OCOpenPrompt::Answer::Abort});
    OCFile file;
    try {
        file.Open("back.png", OCFileMode::Read, &prompt);
        FAIL() << "no exception";
    } catch (const OCErrorException& e) {
        EXPECT_STREQ(e.message.GetText(), "ファイル back.png が開けませんでした。");
    }
}

TEST(OCFile, WriteModeCreatesFoldersWithoutPrompt)
{
    ScopedTempFolder folder("write");
    ScriptedPrompt prompt;
    // Neither a nor b is there yet, so opening for writing has to create both.
    const std::string target = folder / "a\\b\\WININIT.INI";
    {
        // The inner scope ends the OCFile before the content is read back from the disk.
        OCFile file;
        ASSERT_TRUE(file.Open(target.c_str(), OCFileMode::Write, &prompt));
        EXPECT_EQ(file.GetSize(), 0u);
        file.Write("[rename]", 8);
        EXPECT_EQ(file.position, 8);
    }
    EXPECT_EQ(ReadWholeFile(target), "[rename]");
    EXPECT_TRUE(prompt.asked.empty());
}

TEST(OCFile, RefusedWriteRaises)
{
    // Wine maps the Unix root to Z:, so this is /dev/full: every write is refused.
    OCFile file;
    ASSERT_TRUE(file.Open("Z:\\dev\\full", OCFileMode::Write));
    try {
        // The error has to come out of Write itself, even for a single byte, and not later when
        // the file is closed.
        file.Write("x", 1);
        FAIL() << "no exception";
    } catch (const OCErrorException& e) {
        EXPECT_STREQ(e.message.GetText(), "ファイル書込に失敗しました。");
    }
    // The refused byte is not counted in the position.
    EXPECT_EQ(file.position, 0);
}

TEST(OCFile, MemoryContent)
{
    BYTE data[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    OCFile file;
    file.AttachMemory(data, 6, false);
    EXPECT_EQ(file.GetSize(), 6u);
    char out[8] = {};
    file.Seek(4, SEEK_SET);
    // From position 4 only two of the six bytes are left, so a request for 8 returns 2.
    EXPECT_EQ(file.Read(out, 8), 2u);
    EXPECT_EQ(std::string(out, 2), "ef");
    EXPECT_EQ(file.Read(out, 8), 0u);
    file.Seek(1, SEEK_CUR); // only seeks from the start move
    EXPECT_EQ(file.position, 6);
    // Seeking beyond the end raises nothing; the read that follows returns 0 instead of running
    // past the six bytes.
    file.Seek(100, SEEK_SET);
    EXPECT_EQ(file.Read(out, 8), 0u);
    file.Close(); // borrowed: not freed
    EXPECT_EQ(data[0], 'a');
}

TEST(OCFile, ReadAllOfOpenAndClosedFiles)
{
    ScopedTempFolder folder("readall");
    // The length 7 is given so that the zero byte and "y=2" reach the file; a plain literal would
    // stop after "x=1".
    WriteWholeFile(folder / "a.ini", std::string("x=1\0y=2", 7));
    OCFile file;
    OCString text;
    // The file has not been opened yet: ReadAll gives an empty text and raises nothing.
    ReadAll(text, file);
    EXPECT_STREQ(text.GetText(), "");
    file.Open((folder / "a.ini").c_str(), OCFileMode::Read);
    ReadAll(text, file);
    EXPECT_STREQ(text.GetText(), "x=1");
    // The text ends at the zero byte, so its length is 3 although the file has 7 bytes. The cursor
    // stands at the start.
    EXPECT_EQ(text.length, 3);
    EXPECT_EQ(text.cursor, text.text);
}

TEST(OCFile, ArchivesOf2GiBOrMoreArePassedOver)
{
    // The C library seeks with a long: past 2 GiB an entry would be served from the wrong
    // place, and the menu's own archive is never that large. A game's data archive beside it
    // (sparse on the disk here) is passed over; the search goes on behind it.
    ScopedTempFolder folder("large");
    ScopedCurrentDirectory current(folder.Path());
    WritePak("install.pak", {{"back.png", "from install.pak", false}}, 2);
    // The first size is 2^31, one more than a signed 32-bit long can hold. The second has 4096 in
    // its low 32 bits, so a check of that half alone would take it for a small file.
    for (const LONGLONG size : {0x7FFFFFFFLL + 1, 0x100000000LL + 4096}) {
        SCOPED_TRACE(size);
        // Both paks have an entry of the same name, and the content read tells which one served
        // it.
        WritePak("data.pak", {{"back.png", "from data.pak", false}}, 2);
        {
            // Opened with share mode 0, which keeps others out, so the handle has to be gone
            // before the search below opens the archives.
            const OCHandle file(
                CreateFileA("data.pak", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(file);
            LARGE_INTEGER end;
            end.QuadPart = size;
            ASSERT_TRUE(SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN));
            ASSERT_TRUE(SetEndOfFile(file.Get()));
        }
        OCFile pak;
        ASSERT_TRUE(pak.Open("back.png", OCFileMode::Read));
        EXPECT_EQ(ReadContent(pak), "from install.pak");
        pak.Close();
        DeleteFileA("data.pak");
    }
}

TEST(OCFile, EntriesLargerThanTheReadersLimitAreDamagedBeforeUnpacking)
{
    // A compressed pack that states 1 MiB: with a 64 KiB limit it is refused on its stated
    // size, never unpacked; at the limit it opens.
    ScopedTempFolder folder("limit");
    ScopedCurrentDirectory current(folder.Path());
    WritePak("install.pak",
             {{"big.txt", std::string(1024 * 1024, 'x'), true},
              {"edge.txt", std::string(64 * 1024, 'y'), true},
              {"stored.txt", std::string(64 * 1024 + 1, 'z'), false}},
             2);
    // The limit is 65536 bytes. edge.txt has exactly that and opens; stored.txt has 65537 and is
    // refused, which shows that the limit holds for entries that are not compressed too.
    const struct {
        const char* name;
        bool opens;
    } cases[] = {{"big.txt", false}, {"edge.txt", true}, {"stored.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OCFile file;
        file.sizeLimit = 64 * 1024;
        if (c.opens) {
            ASSERT_TRUE(file.OpenQuietly(c.name));
            EXPECT_EQ(file.GetSize(), 64u * 1024);
            continue;
        }
        try {
            file.OpenQuietly(c.name);
            // ADD_FAILURE does not leave the test, so the checks below and the remaining cases
            // still run.
            ADD_FAILURE() << "opened";
        } catch (const OCErrorException& error) {
            EXPECT_STREQ(error.message.GetText(), "データ解凍に失敗しました。");
        }
        // A refused entry leaves neither a memory block nor an open stream in the object.
        EXPECT_EQ(file.memoryData, nullptr);
        EXPECT_EQ(file.stream, nullptr);
    }
}

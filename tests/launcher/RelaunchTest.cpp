/*
 * Runs the launcher as a real process from a prepared disc folder and checks that it copies the
 * setup files to a place in the temporary folder and starts the copy there with the source folder
 * as its argument. The copy is a recorder program whose report lands in the file named by
 * RECORD_FILE and is read back with ReadRecords. TMP and TEMP point into a folder of the test, so
 * ExpectedPlace can work out the place beforehand. The naming of the place and the message for an
 * unusable folder are tested in-process, by direct calls.
 */
#include "launcher/Launcher.h"
#include "PakFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lays out a disc folder whose install.exe is the recorder, so that the copy the launcher
// starts reports what it received. The launcher itself runs under another name.
struct Disc {
    // The folder must exist already and comes without a trailing backslash, so "E:" gives
    // E:\start.exe. No dsetup32.dll is laid out, and the copy test relies on that.
    explicit Disc(const std::string& folder) : folder(folder)
    {
        CopyFileA((ModuleFolder() + "\\install.exe").c_str(), (folder + "\\start.exe").c_str(),
                  FALSE);
        CopyFileA((ModuleFolder() + "\\recorder.exe").c_str(), (folder + "\\install.exe").c_str(),
                  FALSE);
        WriteWholeFile(folder + "\\DSETUP.dll", "dsetup stand-in");
        WriteWholeFile(folder + "\\install.pak", "new archive");
    }
    std::string StartCommand(const std::string& arguments = "") const
    {
        // The path is quoted because some of the folders have spaces in their names. The arguments
        // follow the closing quote directly, so they must bring their own leading space, as " a b"
        // does.
        return "\"" + folder + "\\start.exe\"" + arguments;
    }
    std::string folder;
};

} // namespace

// The pair holds the name hints of the source folder and of the temporary folder, in that order.
class Relaunch : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Relaunch, CopiesTheFilesAndStartsTheCopyWithTheSourceFolder)
{
    ScopedTempFolder source(GetParam().first);
    ScopedTempFolder temp(GetParam().second);
    ScopedTempFolder records("records");
    Disc disc(source.Path());
    ScopedEnv tmp("TMP", temp.Path() + "\\");
    ScopedEnv tempVariable("TEMP", temp.Path() + "\\");
    ScopedEnv record("RECORD_FILE", records / "run.txt");
    // Computed by the test's own hashing and not by GetRelaunchPlace, so a naming change on one
    // side only makes the test fail.
    const std::string place = ExpectedPlace(source.Path(), temp.Path());

    // A read-only leftover of an earlier run is overwritten.
    CreateDirectoryA(place.c_str(), nullptr);
    WriteWholeFile(place + "\\install.pak", "old archive");
    SetFileAttributesA((place + "\\install.pak").c_str(), FILE_ATTRIBUTE_READONLY);

    // The launcher runs with the records folder as its working directory, so the source folder
    // expected below cannot be taken from the current directory.
    const ProcessResult run = RunProcess(disc.StartCommand(), records.Path());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    // The launcher's end says nothing about the copy, which runs on by itself. ReadRecords returns
    // nothing for a missing or half-written file, so the wait ends only on a finished record.
    ASSERT_TRUE(WaitUntil([&] { return !ReadRecords(records / "run.txt").empty(); }, 20000));

    const Record copy = ReadRecords(records / "run.txt")[0];
    // A source path with a space that was passed without quotes would normally arrive as several
    // arguments.
    ASSERT_EQ(copy.args.size(), 1u) << copy.commandLine;
    EXPECT_EQ(copy.args[0], source.Path());
    EXPECT_EQ(copy.workingDirectory, place);
    EXPECT_EQ(copy.module, place + "\\install.exe");

    EXPECT_EQ(ReadWholeFile(place + "\\DSETUP.dll"), "dsetup stand-in");
    EXPECT_EQ(ReadWholeFile(place + "\\install.pak"), "new archive");
    // A file that the source folder lacks must not appear in the place either.
    EXPECT_EQ(GetFileAttributesA((place + "\\dsetup32.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    // Nothing lands in the temporary folder itself.
    EXPECT_EQ(GetFileAttributesA((temp / "install.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(RelaunchPlace, OnePlacePerSourceFolder)
{
    ScopedTempFolder temp("tmp");
    ScopedEnv tmp("TMP", temp.Path() + "\\");
    ScopedEnv tempVariable("TEMP", temp.Path() + "\\");
    OCString a, b, again, upper;
    GetRelaunchPlace("D:\\Game A", a);
    GetRelaunchPlace("D:\\Game B", b);
    GetRelaunchPlace("D:\\Game A", again);
    GetRelaunchPlace("d:\\game a", upper);
    EXPECT_STRNE(a.GetText(), b.GetText());
    EXPECT_STREQ(a.GetText(), again.GetText());
    EXPECT_STREQ(a.GetText(), upper.GetText());
    // Only the exact place of the source folder counts as the copy's own: not another
    // disc's place, not any OCM folder of the temporary folder.
    EXPECT_TRUE(IsRelaunchPlace(a.GetText(), "D:\\Game A"));
    EXPECT_FALSE(IsRelaunchPlace(b.GetText(), "D:\\Game A"));
    EXPECT_FALSE(IsRelaunchPlace(temp.Path().c_str(), "D:\\Game A"));
    EXPECT_FALSE(IsRelaunchPlace((temp / "OCM12345678").c_str(), "D:\\Game A"));
    EXPECT_FALSE(IsRelaunchPlace("D:\\OCM12345678", "D:\\Game A"));
    // The place by its short name, as a system whose names the code page cannot hold starts
    // the copy.
    ASSERT_TRUE(CreateDirectoryA(a.GetText(), nullptr));
    char shortName[MAX_PATH] = {};
    // The folder has to exist for this call to succeed. Its name, OCM and eight hex digits, is
    // eleven characters long and so does not fit the 8.3 form.
    ASSERT_NE(GetShortPathNameA(a.GetText(), shortName, MAX_PATH), 0u);
    // Were both names equal, the check after this one would prove nothing about short names.
    EXPECT_STRNE(shortName, a.GetText());
    EXPECT_TRUE(IsRelaunchPlace(shortName, "D:\\Game A"));
    RemoveDirectoryA(a.GetText());
}

INSTANTIATE_TEST_SUITE_P(Folders, Relaunch,
                         ::testing::Values(std::make_pair("src", "tmp"),
                                           std::make_pair("Game Setup", "temp dir"),
                                           std::make_pair("ゲーム 表", "一時 フォルダ")));

TEST(RelaunchModes, TwoArgumentsCopyNothing)
{
    ScopedTempFolder source("src");
    ScopedTempFolder temp("tmp");
    ScopedTempFolder records("records");
    Disc disc(source.Path());
    ScopedEnv tmp("TMP", temp.Path() + "\\");
    ScopedEnv tempVariable("TEMP", temp.Path() + "\\");
    ScopedEnv record("RECORD_FILE", records / "run.txt");
    const ProcessResult run = RunProcess(disc.StartCommand(" a b"), records.Path());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    // Nothing was copied, so nothing could have been started from a copy after it ended.
    WIN32_FIND_DATAA found;
    // An existing folder yields at least one entry, so an invalid handle means that the search
    // itself failed.
    const HANDLE search = FindFirstFileA((temp / "*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    do {
        if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..")
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // The message after << is evaluated only when the check fails, so names[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(names.empty()) << names[0];
    EXPECT_TRUE(ReadRecords(records / "run.txt").empty());
}

TEST(RelaunchModes, FromTheRootOfADriveTheSourceIsTheBareDrive)
{
    ASSERT_NE(GetDriveTypeA("E:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR))
        << "expects drive E: (set up by scripts/test)";
    ScopedTempFolder temp("tmp");
    ScopedTempFolder records("records");
    // With "E:" as the folder, the launcher sits directly in the root, and the argument checked
    // below is the drive without a backslash.
    Disc disc("E:");
    ScopedEnv tmp("TMP", temp.Path() + "\\");
    ScopedEnv tempVariable("TEMP", temp.Path() + "\\");
    ScopedEnv record("RECORD_FILE", records / "run.txt");

    const ProcessResult run = RunProcess(disc.StartCommand(), records.Path());
    // Deleted before the first ASSERT after the run, since a failed ASSERT leaves the test at once
    // and no scoped folder cleans up the drive.
    for (const char* name : {"start.exe", "install.exe", "DSETUP.dll", "install.pak"})
        DeleteFileA((std::string("E:\\") + name).c_str());
    ASSERT_TRUE(run.ended);
    ASSERT_TRUE(WaitUntil([&] { return !ReadRecords(records / "run.txt").empty(); }, 20000));
    const Record copy = ReadRecords(records / "run.txt")[0];
    ASSERT_EQ(copy.args.size(), 1u) << copy.commandLine;
    EXPECT_EQ(copy.args[0], "E:");
}

TEST(RelaunchModes, AFolderNoCallCanNameIsSaidInThePlayersWords)
{
    // A disc folder without install.ini: the program's own words (Japanese for this player).
    ScopedTempFolder folder("unnamed");
    ScopedCurrentDirectory current(folder.Path());
    const struct {
        PathFault fault;
        const char* text;
    } cases[] = {
        {PathFault::Unrepresentable,
         "エラーが発生しました。\nCode 0x7b :セットアップのフォルダの名前を扱えません。\n"
         "このシステムの文字コードで表せない文字を含み、短い名前 (8.3 形式) もありません。"},
        {PathFault::TooLong,
         "エラーが発生しました。\nCode 0xce :セットアップのフォルダのパスが長すぎます。\n"
         "短い名前 (8.3 形式) もありません。短いパスのフォルダから起動してください。"},
    };
    for (const auto& c : cases) {
        // It must be watching before the call below, which blocks this thread until the box is
        // answered. A new one for each case makes Boxes()[0] the box of that case.
        MessageBoxAnswerer answerer({IDOK});
        // The expected texts show these codes in hex: 123 is 0x7b and 206 is 0xce. It is set after
        // the answerer is built, because starting a thread may change the last error.
        SetLastError(c.fault == PathFault::TooLong ? ERROR_FILENAME_EXCED_RANGE
                                                   : ERROR_INVALID_NAME);
        EXPECT_EQ(ShowUnusableFolder(c.fault), 0);
        ASSERT_TRUE(answerer.WaitForBoxes(1));
        EXPECT_EQ(answerer.Boxes()[0].text, c.text);
        EXPECT_EQ(answerer.Boxes()[0].buttons, std::vector<int>{IDOK});
    }
}

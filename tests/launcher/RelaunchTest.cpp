#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lays out a disc folder whose install.exe is the recorder, so that the copy the launcher
// starts reports what it received. The launcher itself runs under another name.
struct Disc {
    explicit Disc(const std::string& folder) : folder(folder)
    {
        CopyFileA((ModuleFolder() + "\\install.exe").c_str(), (folder + "\\start.exe").c_str(),
                  FALSE);
        CopyFileA((ModuleFolder() + "\\recorder.exe").c_str(),
                  (folder + "\\install.exe").c_str(), FALSE);
        WriteWholeFile(folder + "\\DSETUP.dll", "dsetup stand-in");
        WriteWholeFile(folder + "\\install.pak", "new archive");
    }
    std::string StartCommand(const std::string& arguments = "") const
    {
        return "\"" + folder + "\\start.exe\"" + arguments;
    }
    std::string folder;
};

} // namespace

class Relaunch : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Relaunch, CopiesTheFilesAndStartsTheCopyWithTheSourceFolder)
{
    ScopedTempFolder source(GetParam().first);
    ScopedTempFolder temp(GetParam().second);
    ScopedTempFolder records("records");
    Disc disc(source.Path());

    // A read-only leftover of an earlier run is overwritten.
    WriteWholeFile(temp / "install.pak", "old archive");
    SetFileAttributesA((temp / "install.pak").c_str(), FILE_ATTRIBUTE_READONLY);

    ScopedEnv tmp("TMP", temp.Path() + "\\");
    ScopedEnv tempVariable("TEMP", temp.Path() + "\\");
    ScopedEnv record("RECORD_FILE", records / "run.txt");

    const ProcessResult run = RunProcess(disc.StartCommand(), records.Path());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_TRUE(WaitUntil([&] { return !ReadRecords(records / "run.txt").empty(); }, 20000));

    const Record copy = ReadRecords(records / "run.txt")[0];
    ASSERT_EQ(copy.args.size(), 1u) << copy.commandLine;
    EXPECT_EQ(copy.args[0], source.Path());
    EXPECT_EQ(copy.workingDirectory, temp.Path());
    EXPECT_EQ(copy.module, temp / "install.exe");

    EXPECT_EQ(ReadWholeFile(temp / "DSETUP.dll"), "dsetup stand-in");
    EXPECT_EQ(ReadWholeFile(temp / "install.pak"), "new archive");
    EXPECT_EQ(GetFileAttributesA((temp / "dsetup32.dll").c_str()), INVALID_FILE_ATTRIBUTES);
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
    Sleep(500);
    EXPECT_EQ(GetFileAttributesA((temp / "install.exe").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA((temp / "install.pak").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(ReadRecords(records / "run.txt").empty());
}

TEST(RelaunchModes, FromTheRootOfADriveTheSourceIsTheBareDrive)
{
    ASSERT_NE(GetDriveTypeA("E:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR))
        << "expects drive E: (set up by scripts/test)";
    ScopedTempFolder temp("tmp");
    ScopedTempFolder records("records");
    Disc disc("E:");
    ScopedEnv tmp("TMP", temp.Path() + "\\");
    ScopedEnv tempVariable("TEMP", temp.Path() + "\\");
    ScopedEnv record("RECORD_FILE", records / "run.txt");

    const ProcessResult run = RunProcess(disc.StartCommand(), records.Path());
    for (const char* name : {"start.exe", "install.exe", "DSETUP.dll", "install.pak"})
        DeleteFileA((std::string("E:\\") + name).c_str());
    ASSERT_TRUE(run.ended);
    ASSERT_TRUE(WaitUntil([&] { return !ReadRecords(records / "run.txt").empty(); }, 20000));
    const Record copy = ReadRecords(records / "run.txt")[0];
    ASSERT_EQ(copy.args.size(), 1u) << copy.commandLine;
    EXPECT_EQ(copy.args[0], "E:");
}

/*
 * Tests how a command line is put together and how a program is started from it. The first test
 * compares quoted arguments with literal results; the second starts recorder.exe and reads back
 * what it received, so quoting and starting are checked together.
 */
#include "launcher/StartProgram.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(AppendQuotedArgument, FollowsTheCommandLineRules)
{
    struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"D:\\Game Setup", "\"D:\\Game Setup\""},
        {"D:\\", "\"D:\\\\\""}, // a backslash before the closing quote is doubled
        {"D:", "\"D:\""},
        {"a\\\\b", "\"a\\\\b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"\x95\x5C", "\"\x95\x5C\""}, // a trail byte is no backslash
    };
    for (const auto& c : cases) {
        OCString line;
        // The text already in the line must survive, which shows that the argument is appended.
        line.Assign("x ");
        AppendQuotedArgument(line, c.argument);
        EXPECT_EQ(std::string(line.GetText()), std::string("x ") + c.quoted) << c.argument;
    }
}

TEST(StartProgram, PassesTheCommandLineAndWorkingDirectory)
{
    ScopedTempFolder records("records");
    ScopedTempFolder work("work dir");
    ScopedEnv record("RECORD_FILE", records / "run.txt");
    // Both variables must be set before the start, because a child process receives its
    // environment then.
    ScopedEnv exitCode("RECORD_EXIT", "7");

    OCString line;
    AppendQuotedArgument(line, (ModuleFolder() + "\\recorder.exe").c_str());
    line.Append(" ");
    AppendQuotedArgument(line, "D:\\");
    line.Append(" plain");

    OCHandle process;
    ASSERT_TRUE(StartProgram(line.GetText(), work.Path().c_str(), &process));
    // The exit code and the record file are final only once the process has ended.
    ASSERT_EQ(WaitForSingleObject(process.Get(), 30000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    process.Reset();
    EXPECT_EQ(code, 7u);

    const std::vector<Record> runs = ReadRecords(records / "run.txt");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"D:\\", "plain"}));
    EXPECT_EQ(runs[0].workingDirectory, work.Path());

    EXPECT_FALSE(StartProgram("\"C:\\no such folder\\x.exe\"", nullptr, &process));
}

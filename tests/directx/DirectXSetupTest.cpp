#include "directx/DirectXSetup.h"

#include "DirectXStandins.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstring>
#include <memory>
#include <sstream>

namespace {

const char* const kQuestion = "DirectXをインストールしますか？";
const char* const kSecondQuestion =
    "すでにDirectX8.1以降がインストールされています。\nDirectX8.1をインストールしますか？";
const char* const kErrorCaption = "DirectX インストールエラー";
const char* const kOwnRestartQuestion = "再起動が必要ですが、今再起動しますか？";
// Wine's shell restart box.
const char* const kShellRestartCaption = "再起動";
const char* const kShellRestartText = "Windows の再起動をシミュレートしますか?";

struct ActionRun {
    std::string result;
    std::vector<ShownBox> boxes;
    std::vector<Record> setupCalls; // what the stand-in DSETUP.dll received
    std::string folder;
};

// Runs the menu's DirectX action in a child, as the menu runs it, and answers its boxes.
ActionRun RunAction(std::vector<int> answers, const std::string& setupResult, bool dx81,
                    const std::string& workingDirectory,
                    const std::string& program = ModuleFolder() + "\\dx_action.exe")
{
    DirectXSystem system;
    if (!dx81)
        system.dpnhpast = nullptr;
    system.Place();
    ScopedTempFolder out("action");
    ScopedLoadOrder loadOrder("dx_action.exe", true, true);
    ScopedEnv result("DSETUP_RESULT", setupResult);
    ScopedEnv record("DSETUP_RECORD", out / "dsetup.txt");
    ScopedEnv report("OC_ACTION_OUT", out / "result.txt");
    ActionRun run;
    {
        ChildProcess child("\"" + program + "\"", workingDirectory);
        EXPECT_TRUE(child.Started());
        MessageBoxAnswerer answerer(answers, child.Id());
        EXPECT_TRUE(child.Wait(60000));
        run.boxes = answerer.Boxes();
    }
    run.result = ReadWholeFile(out / "result.txt");
    if (!run.result.empty())
        run.result.pop_back();
    // The stand-in's record uses the recorder's layout: folder= lines.
    std::istringstream lines(ReadWholeFile(out / "dsetup.txt"));
    std::string line;
    Record call;
    while (std::getline(lines, line)) {
        if (line.rfind("folder=", 0) == 0)
            call.workingDirectory = line.substr(7);
        else if (line.rfind("flags=", 0) == 0)
            call.commandLine = line.substr(6);
        else if (line == "end")
            run.setupCalls.push_back(call);
    }
    return run;
}

} // namespace

TEST(InstallDirectX, NoToTheFirstQuestion)
{
    ScopedTempFolder folder("nodx");
    const ActionRun run = RunAction({IDNO}, "0", true, folder.Path());
    EXPECT_EQ(run.result, "0");
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "install");
    EXPECT_EQ(run.boxes[0].text, kQuestion);
    EXPECT_EQ(run.boxes[0].buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_TRUE(run.setupCalls.empty());
}

TEST(InstallDirectX, SetupFolderAndSecondQuestion)
{
    ScopedTempFolder local("dxlocal");
    CreateDirectoryA((local / "directX").c_str(), nullptr);
    ScopedTempFolder elsewhere("dxnone");

    // Where the setup files are taken from, first found first: "directX" beside the program
    // (no drive is looked at), the source folder of a disc copied to a hard disk, then the
    // CD-ROM drives from Z: down (Q: before E:). DirectX 8.0 asks nothing more.
    ScopedTempFolder copied("copied disc");
    const struct {
        const char* what;
        std::vector<std::string> folders; // made for the case, removed after it
        std::string source;               // the menu's source folder, when it is not its own
        std::string program;
        std::string taken;
    } cases[] = {
        {"beside the program", {}, "", local.Path(), "directX"},
        {"a CD-ROM drive", {"E:\\directX"}, "", elsewhere.Path(), "E:\\directX"},
        {"the last drive first",
         {"E:\\directX", "Q:\\directX"},
         "",
         elsewhere.Path(),
         "Q:\\directX"},
        {"a disc copied to a hard disk",
         {"E:\\directX", "Q:\\directX", copied / "directX"},
         copied.Path(),
         elsewhere.Path(),
         copied / "directX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& folder : c.folders)
            CreateDirectoryA(folder.c_str(), nullptr);
        std::optional<ScopedEnv> source;
        if (!c.source.empty())
            source.emplace("OC_SOURCE_FOLDER", c.source);
        const ActionRun found = RunAction({IDYES}, "0", false, c.program);
        ASSERT_EQ(found.setupCalls.size(), 1u);
        EXPECT_EQ(found.setupCalls[0].workingDirectory, c.taken);
        EXPECT_EQ(found.setupCalls[0].commandLine, "0x10018");
        EXPECT_EQ(found.boxes.size(), 1u);
        for (const std::string& folder : c.folders)
            RemoveDirectoryA(folder.c_str());
    }

    // DirectX 8.1 present: the second question; No ends the action.
    ActionRun run = RunAction({IDYES, IDNO}, "0", true, local.Path());
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[1].text, kSecondQuestion);
    EXPECT_EQ(run.boxes[1].caption, "install");
    EXPECT_TRUE(run.setupCalls.empty());
    EXPECT_EQ(run.result, "0");
    run = RunAction({IDYES, IDYES}, "0", true, local.Path());
    EXPECT_EQ(run.setupCalls.size(), 1u);
}

TEST(InstallDirectX, ResultsAndTheirMessages)
{
    ScopedTempFolder local("dxresults");
    CreateDirectoryA((local / "directX").c_str(), nullptr);
    struct {
        const char* setupResult;
        const char* actionResult;
        const char* message; // null: no error box
    } cases[] = {
        {"0", "0", nullptr},
        {"-2", "0", nullptr},
        {"-6", "0", "ディスク領域が足りません。"},
        {"-9", "0", "内部エラーが発生した。"},
        {"-11", "0", "サポートされていないバージョンのオペレーティング システムです。"},
        {"-15", "0",
         "ユーザーが管理者権限を持っておりません。セットアップの際には管理者権限が必要です。 "},
        {"-16", "0",
         "サポートされていない CPU です。DirectX 8 では、Pentium または K6 "
         "互換プロセッサおよびこれら以降のプロセッサのみのサポートになっております。"},
        {"-1", "0", "DirectX ではサポートされない Windows です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setupResult);
        const ActionRun run = RunAction({IDYES, IDOK}, c.setupResult, false, local.Path());
        EXPECT_EQ(run.result, c.actionResult);
        ASSERT_EQ(run.boxes.size(), c.message ? 2u : 1u);
        if (c.message) {
            EXPECT_EQ(run.boxes[1].caption, kErrorCaption);
            EXPECT_EQ(run.boxes[1].text, c.message);
        }
    }
}

TEST(InstallDirectX, RestartNeededShowsTheSystemsRestartPrompt)
{
    // A set-up that needs a restart brings up the shell's own restart box (Wine's words, in
    // the prefix's Japanese), on either family; the program's own question is only for a
    // system without it. Answered No: yes would end every process of the prefix.
    ScopedTempFolder local("dxrestart");
    CreateDirectoryA((local / "directX").c_str(), nullptr);
    const struct {
        const char* windowsVersion; // null: the prefix's own (the NT family)
        const char* caption;
        const char* text;
    } cases[] = {
        {nullptr, kShellRestartCaption, kShellRestartText},
        {"win98", kShellRestartCaption, kShellRestartText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowsVersion ? c.windowsVersion : "NT");
        std::unique_ptr<ScopedRegKey> version;
        if (c.windowsVersion) {
            version = std::make_unique<ScopedRegKey>(HKEY_CURRENT_USER,
                                                     "Software\\Wine\\AppDefaults\\dx_action.exe");
            version->SetString("Version", c.windowsVersion);
        }
        const ActionRun run = RunAction({IDYES, IDNO}, "1", false, local.Path());
        EXPECT_EQ(run.result, "1");
        ASSERT_EQ(run.boxes.size(), 2u);
        EXPECT_EQ(run.boxes[1].caption, c.caption);
        EXPECT_EQ(run.boxes[1].text, c.text);
        EXPECT_NE(run.boxes[1].text, kOwnRestartQuestion);
        EXPECT_EQ(run.boxes[1].buttons, (std::vector<int>{IDYES, IDNO}));
    }
}

TEST(InstallDirectX, MissingSetupLibraryIsExplained)
{
    ScopedTempFolder program("nodsetup");
    CopyFileA((ModuleFolder() + "\\dx_action.exe").c_str(), (program / "dx_action.exe").c_str(),
              FALSE);
    const ActionRun run =
        RunAction({IDYES, IDOK}, "0", false, program.Path(), program / "dx_action.exe");
    EXPECT_EQ(run.result, "0");
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[1].caption, kErrorCaption);
    EXPECT_EQ(run.boxes[1].text, "DirectX のセットアップファイル (DSETUP.dll) が見つかりません。\n"
                                 "ディスクの内容を確認してください。");
}

TEST(RestartPromptText, AnsiOnThe9xFamilyUtf16Otherwise)
{
    const std::wstring reason = L"インストールが終了しました。\n";
    BYTE buffer[256];
    const int ansi = RestartPromptText(Platform::Windows9x, reason, buffer, sizeof(buffer));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "インストールが終了しました。\n");
    EXPECT_EQ(ansi, lstrlenA("インストールが終了しました。\n") + 1);
    const int wide = RestartPromptText(Platform::NT, reason, buffer, sizeof(buffer));
    EXPECT_EQ(std::wstring(reinterpret_cast<wchar_t*>(buffer)), reason);
    EXPECT_EQ(wide, 2 * 16);
    // Too long for the buffer: nothing, never a cut text.
    EXPECT_EQ(RestartPromptText(Platform::NT, reason, buffer, 30), 0);
}

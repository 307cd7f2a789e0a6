// The publisher's own buttons: a document, a folder and a web address opened through the
// shell's open verb (stand-ins registered for a test extension, folders and https record what
// they were given), and the targets the menu refuses.
#include "MenuDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A class's default value for the test (a stand-in's command), under the system's classes:
// Wine's ShellExecute reads no per-user ones.
std::unique_ptr<ScopedRegValue> ClassValue(const std::string& path, const std::string& value)
{
    return std::make_unique<ScopedRegValue>(HKEY_LOCAL_MACHINE, "Software\\Classes\\" + path, "",
                                            REG_SZ, value);
}

const COLORREF kExtraColor[3] = {RGB(10, 120, 10), RGB(20, 200, 20), RGB(200, 250, 200)};

// A disc with four buttons of its own in the background's free corner.
DiscOptions WithExtraButtons()
{
    DiscOptions options;
    options.extraSettings =
        "[Button1]\r\nPictures=manual\r\nX=10\r\nY=10\r\nOpen=docs\\manual.rtf\r\nName="
        "Manual\r\n"
        "[Button2]\r\nPictures=extras\r\nX=10\r\nY=40\r\nFolder=extras\r\n"
        "[Button3]\r\nPictures=site\r\nX=10\r\nY=70\r\nWeb=https://example.com/support?x=1\r\n"
        "[Button4]\r\nPictures=outside\r\nX=10\r\nY=100\r\nOpen=..\\outside.rtf\r\n"
        "[Button5]\r\nPictures=gone\r\nX=10\r\nY=130\r\nOpen=docs\\gone.rtf\r\n"
        "[Button6]\r\nPictures=orphan\r\nX=10\r\nY=160\r\nOpen=docs\\orphan.odt\r\n";
    for (const char* prefix : {"manual", "extras", "site", "outside", "gone", "orphan"}) {
        for (int state = 1; state <= 3; ++state)
            options.extraEntries[std::string(prefix) + "_0" + std::to_string(state) + ".png"] =
                SolidPng({60, 20}, kExtraColor[state - 1]);
    }
    return options;
}

} // namespace

TEST(ExtraButtons, OpenTheirTargetsThroughTheShellAndRefuseTheRest)
{
    Disc disc(WithExtraButtons());
    CreateDirectoryA((disc.Folder() + "\\docs").c_str(), nullptr);
    CreateDirectoryA((disc.Folder() + "\\extras").c_str(), nullptr);
    WriteWholeFile(disc.Folder() + "\\docs\\manual.rtf", "the manual");
    // On the disc, but no program is registered for its kind: the shell cannot open it.
    WriteWholeFile(disc.Folder() + "\\docs\\orphan.odt", "no program for this");
    WriteWholeFile(disc.Folder() + "\\..\\outside.rtf", "not the disc's");
    ScopedTempFolder opened("opened");
    ScopedEnv record("RECORD_FILE", opened / "open.txt");
    const std::string recorder = "\"" + ModuleFolder() + "\\recorder.exe\" \"%1\"";
    const auto extension = ClassValue(".rtf", "OCTest.Document");
    const auto document = ClassValue("OCTest.Document\\shell\\open\\command", recorder);
    const auto directories = ClassValue("Directory\\shell\\open\\command", recorder);
    const auto folders = ClassValue("Folder\\shell\\open\\command", recorder);
    const auto web = ClassValue("https\\shell\\open\\command", recorder);

    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForPixel(Offset(run.ClientOrigin(), 40, 20), kExtraColor[0]));
    // Each one as the player finds it: keyboard focus and a name for screen readers.
    EXPECT_EQ(ReadAccessible(GetDlgItem(run.Menu(), 1100)).name, L"Manual");

    const struct {
        int id;
        std::string opened; // what the stand-in received; empty: refused with a box
        std::wstring box;
    } cases[] = {
        {1100, disc.Folder() + "\\docs\\manual.rtf", L""},
        {1101, disc.Folder() + "\\extras", L""},
        {1102, "https://example.com/support?x=1", L""},
        {1103, "",
         Wide932("..\\outside.rtf は開きません。ディスクの外を指しているか、https "
                 "のアドレスではありません。")},
        {1104, "", Wide932("docs\\gone.rtf が見つかりません。")},
    };
    size_t records = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        MessageBoxAnswerer answerer({IDOK}, run.ProcessId());
        PostMessageA(run.Menu(), WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED), 0);
        if (c.opened.empty()) {
            ASSERT_TRUE(answerer.WaitForBoxes(1));
            const std::wstring text = answerer.Boxes()[0].wideText;
            EXPECT_NE(text.find(c.box), std::wstring::npos);
        } else {
            ASSERT_TRUE(WaitUntil(
                [&] { return ReadRecords(opened / "open.txt").size() == records + 1; }, 20000))
                << (answerer.Boxes().empty() ? std::string("no box") : answerer.Boxes()[0].text);
            const Record r = ReadRecords(opened / "open.txt")[records++];
            ASSERT_EQ(r.args.size(), 1u) << r.commandLine;
            EXPECT_EQ(r.args[0], c.opened);
        }
        // Back and answering, nothing else started.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.Menu()) != FALSE; }, 20000));
        ASSERT_TRUE(run.Settle());
        EXPECT_TRUE(answerer.Boxes().size() <= 1u);
    }
    EXPECT_EQ(ReadRecords(opened / "open.txt").size(), 3u);

    // A kind no program opens: said in words, no code; Wine's "Open with" dialog, offered,
    // answers E_NOTIMPL, after which the player is told the same plainly.
    const std::wstring noProgram =
        Wide932("この種類のファイルを開くプログラムがこのコンピューターにありません: "
                "docs\\orphan.odt");
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        MessageBoxAnswerer answerer({answer, IDOK}, run.ProcessId());
        PostMessageA(run.Menu(), WM_COMMAND, MAKEWPARAM(1105, BN_CLICKED), 0);
        ASSERT_TRUE(answerer.WaitForBoxes(answer == IDYES ? 2 : 1));
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.Menu()) != FALSE; }, 20000));
        ASSERT_TRUE(run.Settle());
        const std::vector<ShownBox> boxes = answerer.Boxes();
        ASSERT_EQ(boxes.size(), answer == IDYES ? 2u : 1u);
        EXPECT_EQ(boxes[0].wideText, noProgram + Wide932("\n開くプログラムを選びますか？"));
        EXPECT_EQ(boxes[0].buttons, (std::vector<int>{IDYES, IDNO}));
        if (answer == IDYES) {
            EXPECT_EQ(boxes[1].wideText, noProgram);
        }
        for (const ShownBox& box : boxes)
            EXPECT_EQ(box.wideText.find(L"0x"), std::wstring::npos);
    }
    DeleteFileA((disc.Folder() + "\\..\\outside.rtf").c_str());
    PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(ExtraButtons, TheKeyboardRingAndTheHighlightReachThem)
{
    Disc disc(WithExtraButtons());
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForButton(kExit));
    // The ring: after EXIT come the publisher's buttons. Each step is read once the focus has
    // moved.
    ASSERT_TRUE(WaitUntil([&] { return run.FocusedId() != 0; }, 10000));
    for (int n = 0; n < 8 && run.FocusedId() != kExit; ++n)
        run.PressForFocus(VK_TAB);
    ASSERT_EQ(run.FocusedId(), kExit);
    EXPECT_EQ(run.PressForFocus(VK_TAB), 1100);
    EXPECT_TRUE(run.WaitForPixel(Offset(run.ClientOrigin(), 40, 20), kExtraColor[1]));
    // Under the mouse: the highlight moves from button to button.
    run.MoveMouse(Offset(run.ClientOrigin(), 40, 50));
    EXPECT_TRUE(run.WaitForPixel(Offset(run.ClientOrigin(), 40, 50), kExtraColor[1]));
    EXPECT_TRUE(run.WaitForPixel(Offset(run.ClientOrigin(), 40, 20), kExtraColor[0]));
    PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(ExtraButtons, AnAddOnShowsOnceTheGameIsInstalledAndIsWaitedFor)
{
    DiscOptions options;
    options.extraSettings = "[Button1]\r\nPictures=addon\r\nX=10\r\nY=10\r\nRun=addon/setup.exe\r\n"
                            "Shown=installed\r\n"
                            "[Button2]\r\nPictures=first\r\nX=10\r\nY=40\r\nRun=first.exe\r\n"
                            "Shown=not-installed\r\n"
                            "[Button3]\r\nPictures=first\r\nX=10\r\nY=70\r\nRun=..\\out.exe\r\n"
                            "[Button4]\r\nPictures=first\r\nX=10\r\nY=100\r\n"
                            "Run=%WINDIR%\\notepad.exe\r\n"
                            "[Button5]\r\nPictures=first\r\nX=10\r\nY=130\r\nRun=absent.exe\r\n";
    for (const char* prefix : {"addon", "first"}) {
        for (int state = 1; state <= 3; ++state)
            options.extraEntries[std::string(prefix) + "_0" + std::to_string(state) + ".png"] =
                SolidPng({60, 20}, kExtraColor[state - 1]);
    }
    Disc disc(options);
    // The add-on: the stand-in installer again, slow and installing nothing of its own.
    CreateDirectoryA((disc.Folder() + "\\addon").c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((ModuleFolder() + "\\fake_installer.exe").c_str(),
                          (disc.Folder() + "\\addon\\setup.exe").c_str(), FALSE));
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    const int addon = 1100, first = 1101;
    ASSERT_TRUE(run.WaitForButton(kInstall));
    EXPECT_TRUE(run.Visible(first));
    EXPECT_FALSE(run.Visible(addon));
    // A program that is not on the disc, or that the menu refuses to run, is said in a box.
    const struct {
        int id;
        std::wstring box;
    } refusals[] = {
        {1104, Wide932("absent.exe が見つかりません。")},
        {1102, Wide932("..\\out.exe は実行しません。ディスクの外を指しているか、プログラム "
                       "(.exe) ではありません。")},
        {1103, Wide932("%WINDIR%\\notepad.exe が見つかりません。")},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.id);
        MessageBoxAnswerer answerer({IDOK}, run.ProcessId());
        PostMessageA(run.Menu(), WM_COMMAND, MAKEWPARAM(r.id, BN_CLICKED), 0);
        ASSERT_TRUE(answerer.WaitForBoxes(1));
        EXPECT_NE(answerer.Boxes()[0].wideText.find(r.box), std::wstring::npos)
            << answerer.Boxes()[0].text;
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(run.Menu()) != FALSE; }, 20000));
        ASSERT_TRUE(run.Settle());
    }
    EXPECT_EQ(ReadRecords(disc.records / "runs.txt").size(), 0u);

    // The first part's own installer, run by its button: the buttons follow the state it
    // leaves, as after INSTALL.
    ASSERT_TRUE(CopyFileA((ModuleFolder() + "\\fake_installer.exe").c_str(),
                          (disc.Folder() + "\\first.exe").c_str(), FALSE));
    run.Click(Offset(run.ClientOrigin(), 40, 50));
    ASSERT_TRUE(WaitUntil([&] { return run.Visible(kGameStart) && run.Visible(addon); }, 20000));
    EXPECT_FALSE(run.Visible(first));
    EXPECT_FALSE(run.Visible(kInstall));

    InstallerGate gate;
    disc.ControlInstaller("gated nothing");
    ASSERT_TRUE(run.WaitForButton(kGameStart));
    run.Click(Offset(run.ClientOrigin(), 40, 20));
    // Hidden while it runs, back once it has ended, as after INSTALL.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(run.Menu()); }, 10000));
    gate.Open();
    ASSERT_TRUE(
        WaitUntil([&] { return ReadRecords(disc.records / "runs.txt").size() == 2; }, 20000));
    EXPECT_TRUE(WaitUntil(
        [&] { return IsWindowVisible(run.Menu()) && IsWindowEnabled(run.Menu()); }, 20000));
    EXPECT_EQ(ReadRecords(disc.records / "runs.txt")[0].module, disc.Folder() + "\\first.exe");
    const Record ran = ReadRecords(disc.records / "runs.txt")[1];
    EXPECT_EQ(ran.module, disc.Folder() + "\\addon\\setup.exe");
    // In its own folder, where a set-up program looks for its files.
    EXPECT_EQ(ran.workingDirectory, disc.Folder() + "\\addon");
    EXPECT_TRUE(run.Visible(addon));
    PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

// A disc that holds a collection: more products with buttons that follow each one's state, a
// button hidden by a registry key, and the runtimes run before the installer. The stand-in
// installer and uninstaller serve every product (--section=Product2) and play the runtimes
// (--runtime=KEY --exit=CODE).
#include "MenuDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const COLORREF kFace[3] = {RGB(10, 120, 10), RGB(20, 200, 20), RGB(200, 250, 200)};

DiscOptions WithPictures(const std::string& settings, std::initializer_list<const char*> prefixes)
{
    DiscOptions options;
    options.name = "OC Collection";
    options.extraSettings = settings;
    for (const char* prefix : prefixes) {
        for (int state = 1; state <= 3; ++state)
            options.extraEntries[std::string(prefix) + "_0" + std::to_string(state) + ".png"] =
                SolidPng({60, 20}, kFace[state - 1]);
    }
    return options;
}

// The programs the stand-ins were started as, in order: their command lines' words behind the
// program.
std::vector<std::string> Runs(const Disc& disc)
{
    std::vector<std::string> runs;
    for (const Record& r : ReadRecords(disc.records / "runs.txt")) {
        std::string words;
        for (size_t i = 0; i < r.args.size(); ++i)
            words += (i ? " " : "") + r.args[i];
        runs.push_back(words);
    }
    return runs;
}

const char* const kRuntimeKey = "Software\\OCTest\\E2ERuntime";
const char* const kHiderKey = "Software\\OCTest\\E2EHider";
const char* const kSecondKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{OC-E2E-P2}";

// Gone before and after a test.
struct NoKeys {
    NoKeys() { Clean(); }
    ~NoKeys() { Clean(); }
    static void Clean()
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, kRuntimeKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, kHiderKey);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSecondKey);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\OC Test\\Addon Two");
    }
};

} // namespace

TEST(Collection, EachProductsButtonsFollowItsOwnState)
{
    const NoKeys clean;
    Disc disc(WithPictures(
        "[Product2]\r\nName=Addon Two\r\nBrand=OC Test\r\nGUID={OC-E2E-P2}\r\n"
        "install=setup.exe --section=Product2\r\nuninstall=uninst.exe --section=Product2\r\n"
        "[Product3]\r\nName=Addon Three\r\nBrand=OC Test\r\nGUID={OC-E2E-P3}\r\n"
        "install=setup.exe --section=Product3\r\nuninstall=uninst.exe --section=Product3\r\n"
        "[Button1]\r\nPictures=p\r\nX=10\r\nY=10\r\nProduct=2\r\nAction=install\r\n"
        "[Button2]\r\nPictures=p\r\nX=10\r\nY=40\r\nProduct=2\r\nAction=play\r\n"
        "[Button3]\r\nPictures=p\r\nX=10\r\nY=70\r\nProduct=2\r\nAction=uninstall\r\n"
        "[Button4]\r\nPictures=p\r\nX=10\r\nY=100\r\nProduct=3\r\nAction=install\r\n"
        "[Button5]\r\nPictures=p\r\nX=10\r\nY=130\r\nOpen=notes.txt\r\n"
        "HiddenIf=key:HKCU\\Software\\OCTest\\E2EHider\r\n",
        {"p"}));
    WriteWholeFile(disc.Folder() + "\\notes.txt", "notes");
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForButton(kInstall));
    const auto shown = [&] {
        std::string s;
        for (int id = 1100; id <= 1104; ++id)
            s += run.Visible(id) ? '1' : '0';
        return s + (run.Visible(kInstall) ? " install" : "") +
               (run.Visible(kGameStart) ? " start" : "");
    };
    // Nothing installed: the products' install buttons and the main INSTALL.
    EXPECT_EQ(shown(), "10011 install");
    // Installing the second product: its PLAY and UNINSTALL show, the others stay.
    PostMessageA(run.Menu(), WM_COMMAND, MAKEWPARAM(1100, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return shown() == "01111 install"; }, 20000)) << shown();
    EXPECT_EQ(Runs(disc), (std::vector<std::string>{"--section=Product2"}));
    // A key that now exists hides the add-on's button the next time the menu comes back.
    const ScopedRegKey hider(HKEY_CURRENT_USER, kHiderKey);
    PostMessageA(run.Menu(), WM_COMMAND, MAKEWPARAM(1102, BN_CLICKED), 0);
    // Uninstalling it brings its INSTALL back.
    ASSERT_TRUE(WaitUntil([&] { return shown() == "10010 install"; }, 20000)) << shown();
    EXPECT_EQ(Runs(disc).back(), "--section=Product2");
    EXPECT_EQ(Runs(disc).size(), 2u);
    PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(Collection, ARuntimeRunsBeforeTheInstallerUnlessItIsThere)
{
    const NoKeys clean;
    const struct {
        const char* exit; // the runtime's exit code
        int answer;       // to the failure's question (0: none asked)
        bool present;     // its key there before
        std::vector<std::string> runs;
        int boxes; // questions and restart boxes shown
    } cases[] = {
        {"0", 0, false, {"--runtime=" + std::string(kRuntimeKey) + " --exit=0", "/s"}, 0},
        {"0", 0, true, {"/s"}, 0},
        {"5", IDNO, false, {"--runtime=" + std::string(kRuntimeKey) + " --exit=5"}, 1},
        {"5", IDYES, false, {"--runtime=" + std::string(kRuntimeKey) + " --exit=5", "/s"}, 1},
        // Done, a restart needed: offered once, after the installer (the shell's box, No).
        {"3010", 0, false, {"--runtime=" + std::string(kRuntimeKey) + " --exit=3010", "/s"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.exit) + (c.present ? " present" : ""));
        NoKeys::Clean();
        std::unique_ptr<ScopedRegKey> there;
        if (c.present)
            there = std::make_unique<ScopedRegKey>(HKEY_CURRENT_USER, kRuntimeKey);
        Disc disc(WithPictures(
            std::string("[Prerequisite1]\r\nRun=setup.exe --runtime=") + kRuntimeKey + " --exit=" +
                c.exit + "\r\nName=OC Runtime\r\nUnless=key:HKCU\\" + kRuntimeKey + "\r\n",
            {}));
        disc.ControlInstaller("nothing");
        MessageBoxAnswerer answerer({c.answer ? c.answer : IDNO}, 0);
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr);
        ASSERT_TRUE(run.WaitForButton(kInstall));
        PostMessageA(run.Menu(), WM_COMMAND, MAKEWPARAM(kInstall, BN_CLICKED), 0);
        ASSERT_TRUE(WaitUntil([&] { return Runs(disc).size() == c.runs.size(); }, 20000))
            << Runs(disc).size();
        ASSERT_TRUE(WaitUntil(
            [&] { return IsWindowVisible(run.Menu()) && IsWindowEnabled(run.Menu()); }, 20000));
        if (c.boxes) {
            ASSERT_TRUE(answerer.WaitForBoxes(c.boxes));
        }
        ASSERT_TRUE(run.Settle());
        EXPECT_EQ(Runs(disc), c.runs);
        const std::vector<ShownBox> boxes = answerer.Boxes();
        ASSERT_EQ(boxes.size(), static_cast<size_t>(c.boxes));
        if (c.answer) {
            EXPECT_EQ(boxes[0].wideText,
                      Wide932("OC Runtime をインストールできませんでした。\nこのままゲームの"
                              "インストールを続けますか？"));
        }
        if (std::string(c.exit) == "3010") {
            EXPECT_EQ(boxes[0].caption, "再起動");
        }
        PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(run.WaitForEnd(), 0);
    }
}

/*
 * Runs the launcher's product functions against real files, registry keys and child processes. The
 * settings tests write install.ini, plain or packed, into a temporary folder made current and
 * compare the fields read from it. For the start tests, a recorder program takes the place of the
 * game or installer; it writes its arguments, module and working directory to the file named by
 * RECORD_FILE, which the test then reads back. Several tests create keys under HKEY_LOCAL_MACHINE,
 * so they need the rights to write there.
 */
#include "launcher/OCProductInfo.h"
#include "launcher/StartProgram.h"
#include "base/SystemFunctions.h"
#include "base/OCException.h"

#include "PakFixtures.h"
#include "ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

const char* const kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string Text(const OCString& s)
{
    return s.GetText();
}

// ASSERT_TRUE returns from the function it stands in, so a failed copy ends this helper and marks
// the test failed, but the calling test goes on. Such an assertion also requires the helper to
// return void.
void CopyRecorderTo(const std::string& path)
{
    ASSERT_TRUE(CopyFileA((ModuleFolder() + "\\recorder.exe").c_str(), path.c_str(), FALSE))
        << path;
}

} // namespace

TEST(ReadSettings, FieldsAndWindowTitle)
{
    // The window title is Title, a blank and the fixed word, then " (Ver.x)" only when Version is
    // not empty: Title=X with an empty Version gives "X インストーラー". Without a Title the leading
    // blank stays. A missing GUID takes the brand, so "OC Soft" is expected in both fields of the
    // third case.
    struct {
        const char* what;
        const char* ini;
        bool packed;
        const char* name;
        const char* brand;
        const char* guid;
        const char* install;
        const char* windowTitle;
    } cases[] = {
        {"all keys",
         "[install]\r\nName=Demo\r\nBrand=OC Soft\r\nTitle=デモ\r\nVersion=1.02\r\n"
         "GUID={0C5A-11}\r\ninstall=setup.exe /s\r\nuninstall=uninst.exe\r\n",
         false, "Demo", "OC Soft", "{0C5A-11}", "setup.exe /s", "デモ インストーラー (Ver.1.02)"},
        {"from an archive",
         "[install]\r\nName=Demo\r\nBrand=OC\r\nTitle=Game\r\nVersion=2\r\nGUID=G\r\n", true,
         "Demo", "OC", "G", "", "Game インストーラー (Ver.2)"},
        {"no GUID", "[install]\r\nName=Demo\r\nBrand=OC Soft\r\nTitle=T\r\n", false, "Demo",
         "OC Soft", "OC Soft", "", "T インストーラー"},
        {"no Title", "[install]\r\nName=N\r\nVersion=1\r\n", false, "N", "", "", "",
         " インストーラー (Ver.1)"},
        {"empty values", "[install]\r\nName=\r\nBrand=\r\nTitle=X\r\nVersion=\r\nGUID=\r\n", false,
         "", "", "", "", "X インストーラー"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempFolder folder("settings");
        // Declared after the folder, so it is destroyed before it: Windows does not remove a
        // directory that is still a process's current directory.
        ScopedCurrentDirectory current(folder.Path());
        if (c.packed)
            WritePak("install.pak", {{"install.ini", c.ini, true}}, 2);
        else
            WriteWholeFile("install.ini", c.ini);
        OCProductInfo product;
        product.ReadSettings();
        EXPECT_EQ(Text(product.name), c.name);
        EXPECT_EQ(Text(product.brand), c.brand);
        EXPECT_EQ(Text(product.guid), c.guid);
        EXPECT_EQ(Text(product.installProgram), c.install);
        EXPECT_EQ(Text(product.windowTitle), c.windowTitle);
    }
}

// With no install.ini, the prompt is asked once for each of the seven keys, each time with the
// file name. A field set beforehand survives, and the window title is still built from it.
TEST(ReadSettings, MissingFilePromptsForEachKey)
{
    ScopedTempFolder folder("nosettings");
    ScopedCurrentDirectory current(folder.Path());
    ScriptedPrompt prompt;
    OCProductInfo product;
    product.title.Assign("kept");
    product.ReadSettings(&prompt);
    EXPECT_EQ(prompt.asked, std::vector<std::string>(7, "install.ini"));
    EXPECT_EQ(Text(product.windowTitle), "kept インストーラー");
}

TEST(IsInstalled, UninstallKeyInEitherRegistryView)
{
    OCProductInfo product;
    product.guid.Assign("{OC-TEST-IS-INSTALLED}");
    EXPECT_FALSE(product.IsInstalled());
    // The key lives for one turn of the loop, so the second turn has the 32-bit view alone. A key
    // left over from the first turn would hide a lookup that reads just the 64-bit view.
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        ScopedRegKey key(HKEY_LOCAL_MACHINE, std::string(kUninstall) + product.guid.GetText(),
                         view);
        EXPECT_TRUE(product.IsInstalled()) << view;
    }
    EXPECT_FALSE(product.IsInstalled());
}

// Covers the path from file to registry: ReadSettings puts the brand into the empty guid, and
// IsInstalled then looks for an uninstall key of that name.
TEST(IsInstalled, KeyNamedByBrandWithoutGuid)
{
    ScopedTempFolder folder("brand");
    ScopedCurrentDirectory current(folder.Path());
    WriteWholeFile("install.ini", "[install]\r\nBrand=OC Brand Test\r\n");
    OCProductInfo product;
    product.ReadSettings();
    EXPECT_FALSE(product.IsInstalled());
    ScopedRegKey key(HKEY_LOCAL_MACHINE, std::string(kUninstall) + "OC Brand Test");
    EXPECT_TRUE(product.IsInstalled());
}

// StartGame takes its command from the "execute" value under SOFTWARE\brand\name. The game must
// receive the arguments unchanged and run in the folder of its own program, wherever the test
// process itself is.
TEST(StartGame, CommandLineAndWorkingDirectory)
{
    ScopedTempFolder plain("games");
    ScopedTempFolder spaced("Games Root");
    ScopedTempFolder records("records");
    CreateDirectoryA((plain / "Product").c_str(), nullptr);
    CreateDirectoryA((plain / "saves").c_str(), nullptr);
    CreateDirectoryA((spaced / "Game Dir").c_str(), nullptr);
    CopyRecorderTo(plain / "Product\\game.exe");
    CopyRecorderTo(spaced / "Game Dir\\game.exe");
    // Child processes inherit the environment, so this must be set before the first start; the
    // recorder learns from it where to write.
    ScopedEnv record("RECORD_FILE", records / "game.txt");
    ScopedEnv games("OC_GAMES", plain.Path());
    const std::string longArgument(600, 'a');

    // The working directory comes from the program part alone. For "...\Product\game -log
    // log\x.txt" the last backslash of the whole line lies in the argument, yet the folder
    // expected is Product. That case also leaves out ".exe", which CreateProcess adds. The type
    // defaults to REG_SZ, so just the case with %OC_GAMES% names another.
    struct {
        std::string execute;
        std::vector<std::string> args;
        std::string folder;
        DWORD type = REG_SZ;
    } cases[] = {
        {plain / "Product\\game.exe -full", {"-full"}, plain / "Product"},
        {"\"" + (spaced / "Game Dir\\game.exe") + "\" -a \"b c\"",
         {"-a", "b c"},
         spaced / "Game Dir"},
        // A backslash in the arguments does not move the working directory.
        {plain / "Product\\game.exe -save " + (plain / "saves\\slot1"),
         {"-save", plain / "saves\\slot1"},
         plain / "Product"},
        {plain / "Product\\game -log log\\x.txt", {"-log", "log\\x.txt"}, plain / "Product"},
        // Expanded as Windows expands it; longer than any fixed buffer.
        {"%OC_GAMES%\\Product\\game.exe -x", {"-x"}, plain / "Product", REG_EXPAND_SZ},
        {plain / "Product\\game.exe " + longArgument, {longArgument}, plain / "Product"},
    };
    OCProductInfo product;
    product.brand.Assign("OC Test Brand");
    product.name.Assign("Game");
    ScopedRegKey key(HKEY_LOCAL_MACHINE, "SOFTWARE\\OC Test Brand\\Game");
    // All cases append to one record file, so this count is also the index of the next record:
    // after two runs the test waits for a third entry and reads index 2.
    size_t runs = 0;
    for (const auto& c : cases) {
        key.SetString("execute", c.execute, c.type);
        EXPECT_TRUE(product.StartGame());
        // StartGame does not wait for the game, so the record can appear after it returns. A
        // timeout has to end the test, because the next line would otherwise index past the end of
        // the records.
        ASSERT_TRUE(
            WaitUntil([&] { return ReadRecords(records / "game.txt").size() > runs; }, 20000))
            << c.execute;
        const Record run = ReadRecords(records / "game.txt")[runs++];
        EXPECT_EQ(run.args, c.args) << c.execute;
        EXPECT_EQ(run.workingDirectory, c.folder) << c.execute;
    }
}

// The two results differ on purpose: false means the product's key is absent, while a key without
// an "execute" value counts as success although no process starts.
TEST(StartGame, NoValueAndNoKey)
{
    OCProductInfo product;
    product.brand.Assign("OC Test Brand");
    product.name.Assign("Absent");
    EXPECT_FALSE(product.StartGame());
    ScopedRegKey key(HKEY_LOCAL_MACHINE, "SOFTWARE\\OC Test Brand\\Absent");
    EXPECT_TRUE(product.StartGame()); // nothing to start, still true
}

TEST(StartGame, ACommandThatCannotStartIsReportedWithTheCommand)
{
    OCProductInfo product;
    product.brand.Assign("OC Test Brand");
    product.name.Assign("Moved");
    ScopedRegKey key(HKEY_LOCAL_MACHINE, "SOFTWARE\\OC Test Brand\\Moved");
    // The first command names a folder that does not exist; the second is 600 characters without a
    // blank, well beyond MAX_PATH (260). Finding the whole command in the message shows that it
    // was not cut short.
    for (const std::string& command :
         {std::string("C:\\gone away\\game.exe -full"), std::string(600, 'x')}) {
        key.SetString("execute", command);
        try {
            product.StartGame();
            ADD_FAILURE() << "started: " << command;
        } catch (const OCErrorException& error) {
            EXPECT_NE(std::string(error.message.GetText()).find(command), std::string::npos)
                << error.message.GetText();
        }
    }
}

// The quotes are dropped from the program, but the blank before the arguments is kept: "my
// setup.exe" /s x gives the arguments " /s x", which can be put behind a quoted program name as
// they are. An unclosed quote takes the rest of the line, and an empty line gives two empty
// strings.
TEST(SplitCommandLine, ProgramAndArguments)
{
    struct {
        const char* line;
        const char* program;
        const char* arguments;
    } cases[] = {
        {"setup.exe", "setup.exe", ""},
        {"setup.exe /s", "setup.exe", " /s"},
        {"\"my setup.exe\" /s x", "my setup.exe", " /s x"},
        {"\"unclosed quote", "unclosed quote", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        OCString program, arguments;
        SplitCommandLine(c.line, program, &arguments);
        EXPECT_EQ(Text(program), c.program) << c.line;
        EXPECT_EQ(Text(arguments), c.arguments) << c.line;
    }
}

TEST(FindCommandProgram, AsCreateProcessReadsAnUnquotedLine)
{
    // The shell's fallback after ERROR_ELEVATION_REQUIRED uses it too: split at the first
    // blank, C:\Program Files\Game\game.exe -full would start C:\Program.
    ScopedTempFolder root("Program Files");
    CreateDirectoryA((root / "Game").c_str(), nullptr);
    WriteWholeFile(root / "Game\\game.exe", "x");
    // Kept without its extension so that the cases can add ".exe" or leave it out. In the second
    // case the file found is game.exe, yet the program returned is spelled as in the line, and the
    // backslashes in its arguments do not matter. When no file matches, both outputs stay empty.
    const std::string game = root / "Game\\game";
    struct {
        std::string line;
        bool found;
        std::string program;
        std::string arguments;
    } cases[] = {
        {game + ".exe -full", true, game + ".exe", " -full"},
        {game + " -full C:\\saves\\1", true, game, " -full C:\\saves\\1"},
        {"\"" + game + ".exe\" -w", true, game + ".exe", " -w"},
        {root / "Game\\missing.exe -full", false, "", ""},
    };
    for (const auto& c : cases) {
        OCString program, arguments;
        EXPECT_EQ(FindCommandProgram(c.line.c_str(), program, &arguments), c.found) << c.line;
        EXPECT_EQ(Text(program), c.program) << c.line;
        EXPECT_EQ(Text(arguments), c.arguments) << c.line;
    }
}

TEST(RunFromSource, StartsTheProgramOfTheSourceFolderAndWaits)
{
    ScopedTempFolder source("Game Setup");
    ScopedTempFolder records("records");
    CopyRecorderTo(source / "setup.exe");
    CopyRecorderTo(source / "my setup.exe");
    // What an unquoted command line would start instead: "...\oc-Game" + ".exe".
    const std::string decoy = source.Path().substr(0, source.Path().find("oc-Game") + 7) + ".exe";
    CopyRecorderTo(decoy);
    ScopedEnv record("RECORD_FILE", records / "setup.txt");
    ScopedEnv slow("RECORD_SLEEP", "1500");

    // The second case ends the folder in a backslash, yet the working directory expected is the
    // same path without it. The third has a blank in the program's name as well as in the
    // folder's.
    struct {
        std::string folder;
        const char* setting;
        std::vector<std::string> args;
        const char* program;
    } cases[] = {
        {source.Path(), "setup.exe /s", {"/s"}, "setup.exe"},
        {source.Path() + "\\", "setup.exe", {}, "setup.exe"},
        {source.Path(), "\"my setup.exe\" -x \"a b\"", {"-x", "a b"}, "my setup.exe"},
    };
    size_t runs = 0;
    for (const auto& c : cases) {
        RunFromSource(c.folder.c_str(), c.setting);
        // The record is written after the delay: it is there only if the wait waited.
        const std::vector<Record> all = ReadRecords(records / "setup.txt");
        // There is no polling here, unlike in the StartGame test: exactly one new record must
        // exist as soon as the call returns.
        ASSERT_EQ(all.size(), runs + 1) << c.setting;
        const Record& run = all[runs++];
        EXPECT_EQ(run.args, c.args) << c.setting;
        // The arguments alone could look right if the decoy had run; the module path tells the two
        // apart.
        EXPECT_EQ(run.module, source / c.program);
        EXPECT_EQ(run.workingDirectory, source.Path());
    }
    // The decoy lies beside the temporary folder, not inside it, so it needs its own deletion.
    DeleteFileA(decoy.c_str());
}

// "E:" alone means the current directory of that drive, so a backslash has to be put between it
// and the program. The test needs a writable drive E:.
TEST(RunFromSource, DriveOnlySourceFolder)
{
    ScopedTempFolder records("records");
    CopyRecorderTo("E:\\setup.exe");
    ScopedEnv record("RECORD_FILE", records / "setup.txt");
    RunFromSource("E:", "setup.exe");
    // The call has waited for the installer, so its file is no longer in use. Deleting it before
    // the assertions keeps a failed one from leaving it on the drive.
    DeleteFileA("E:\\setup.exe");
    const std::vector<Record> runs = ReadRecords(records / "setup.txt");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].module, "E:\\setup.exe");
}

TEST(RunFromSource, MissingInstallerReturnsAtOnceWithoutMessage)
{
    ScopedTempFolder source("src");
    MessageBoxAnswerer answerer({IDOK});
    const DWORD start = GetTickCount();
    RunFromSource(source.Path().c_str(), "setup.exe");
    // Unsigned subtraction gives the right span even if the tick count wraps to zero between the
    // two readings.
    EXPECT_LT(GetTickCount() - start, 5000u);
    // A box would have been shown, and answered, before the call returned.
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST(OfferRestart, WithoutTheShellsBoxTheProgramAsksItself)
{
    // A system whose shell has no restart box (ordinal 59): the program's own question, in the
    // player's words. Answered No, nothing restarts.
    struct WithoutShellBox {
        ShellFunctions& shell = const_cast<ShellFunctions&>(Shell32Functions());
        decltype(ShellFunctions::restartDialog) kept = shell.restartDialog;
        WithoutShellBox() { shell.restartDialog = nullptr; }
        ~WithoutShellBox() { shell.restartDialog = kept; }
    } without;
    OCProductInfo product;
    {
        // The answer must be No: Yes would agree to restart the machine running the tests. Each
        // block has its own answerer, so index 0 is the box of that call.
        MessageBoxAnswerer answerer({IDNO});
        product.OfferRestart(true, OCTexts(true));
        ASSERT_TRUE(answerer.WaitForBoxes(1));
        EXPECT_EQ(answerer.Boxes()[0].caption, "確認");
        EXPECT_EQ(answerer.Boxes()[0].text, "再起動が必要ですが、今再起動しますか？");
        EXPECT_EQ(answerer.Boxes()[0].buttons, (std::vector<int>{IDYES, IDNO}));
    }
    {
        MessageBoxAnswerer answerer({IDNO});
        product.OfferRestart(true, OCTexts(false));
        ASSERT_TRUE(answerer.WaitForBoxes(1));
        EXPECT_EQ(answerer.Boxes()[0].wideCaption, L"Confirm");
        EXPECT_EQ(answerer.Boxes()[0].wideText,
                  L"Windows must be restarted. Do you want to restart now?");
    }
}

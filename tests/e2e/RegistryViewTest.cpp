// A menu and installers of different widths on 64-bit Windows: the installer's keys land in
// its own registry view, and the menu must find the product and the game's command line there.
#include "MenuDriver.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

} // namespace

// The run really tests the program it names: 32-bit from the i686 folder, 64-bit otherwise.
TEST(RegistryView, TheMenuRunsWithTheWidthOfItsBuild)
{
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    BOOL emulated = FALSE;
    ASSERT_TRUE(IsWow64Process(run.Process(), &emulated));
    const char* programs32 = std::getenv("OC_PROGRAM_FOLDER");
    EXPECT_EQ(emulated != FALSE, programs32 && *programs32);
    run.PressKey(VK_ESCAPE);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

TEST(RegistryView, MenuFindsAProductInstalledByAProgramOfTheOtherWidth)
{
    const char* programs32 = std::getenv("OC_PROGRAM_FOLDER");
    // Run by the i686 CTest entry only (and left out of the x86_64 one).
    ASSERT_TRUE(programs32 && *programs32) << "OC_PROGRAM_FOLDER names the 32-bit programs";
    const struct {
        const char* what;
        std::string menu, installer;
    } cases[] = {{"32-bit menu, 64-bit installer", programs32, ModuleFolder()},
                 {"64-bit menu, 32-bit installer", ModuleFolder(), programs32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiscOptions options;
        options.programFolder = c.menu;
        options.installerFolder = c.installer;
        Disc disc(options);
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr);
        ASSERT_TRUE(run.WaitForButton(kInstall));
        run.Click(run.ButtonCentre(kInstall));
        // The buttons change one by one: the whole installed state is waited for.
        ASSERT_TRUE(WaitUntil(
            [&] {
                return IsWindowVisible(run.Menu()) && run.Visible(kGameStart) &&
                       !run.Visible(kInstall);
            },
            30000))
            << "the menu did not see the product the installer registered";
        ASSERT_TRUE(run.WaitForButton(kGameStart));
        run.Click(run.ButtonCentre(kGameStart));
        EXPECT_EQ(run.WaitForEnd(), 0);
        ASSERT_TRUE(
            WaitUntil([&] { return ReadRecords(disc.records / "runs.txt").size() == 2; }, 20000))
            << "the game did not start from the command line in the installer's view";
        EXPECT_EQ(ReadRecords(disc.records / "runs.txt")[1].module,
                  disc.GameFolder() + "\\game.exe");
    }
}

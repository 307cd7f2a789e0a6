// The menu used with the keyboard alone, and read through the accessibility interface as a
// screen reader reads it.
#include "MenuDriver.h"

#include <cstdlib>
#include <oleacc.h>

#include <gtest/gtest.h>

namespace {

// Presses Tab until the button holds the focus; false when it never does.
bool TabTo(MenuRun& run, int id)
{
    // One step at a time, each read once the focus has moved.
    if (!WaitUntil([&] { return run.FocusedId() != 0; }, 10000))
        return false;
    for (int n = 0; n < 6 && run.FocusedId() != id; ++n)
        run.PressForFocus(VK_TAB);
    return run.FocusedId() == id;
}

} // namespace

TEST(Keyboard, TabArrowsEnterAndSpaceDriveTheMenu)
{
    ASSERT_TRUE(ParkPointer());
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForButton(kInstall));
    EXPECT_TRUE(run.WaitForFocus(kInstall));

    // Tab, Shift+Tab and the arrow keys move over the visible buttons in a ring, and the
    // focused one shows its second picture.
    const struct {
        WORD key;
        bool shift;
        int focused;
    } moves[] = {{VK_TAB, false, kDirectX}, {VK_TAB, false, kExit},     {VK_TAB, false, kInstall},
                 {VK_TAB, true, kExit},     {VK_DOWN, false, kInstall}, {VK_RIGHT, false, kDirectX},
                 {VK_UP, false, kInstall},  {VK_LEFT, false, kExit}};
    for (const auto& move : moves) {
        EXPECT_EQ(run.PressForFocus(move.key, move.shift), move.focused)
            << "key " << move.key << " shift " << move.shift;
        EXPECT_TRUE(run.WaitForPixel(run.ButtonCentre(move.focused),
                                     PictureColor(move.focused - kGameStart, 2)))
            << "key " << move.key;
    }

    // Enter held down on INSTALL runs the installer once, not again when it ends.
    disc.ControlInstaller("nothing");
    ASSERT_TRUE(TabTo(run, kInstall));
    run.PressKey(VK_RETURN, false, 3);
    ASSERT_TRUE(
        WaitUntil([&] { return ReadRecords(disc.records / "runs.txt").size() == 1; }, 20000));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(run.Menu()) != FALSE; }, 20000));
    ASSERT_TRUE(run.WaitForButton(kInstall));
    // A key pressed now is read after the repeats queued while the installer ran: once it has
    // moved the focus, they have been read too.
    const int before = run.FocusedId();
    run.PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return run.FocusedId() != before; }, 10000));
    EXPECT_EQ(ReadRecords(disc.records / "runs.txt").size(), 1u);

    // Enter again: this installer installs, the menu comes back installed.
    disc.ControlInstaller("");
    ASSERT_TRUE(TabTo(run, kInstall));
    run.PressKey(VK_RETURN);
    ASSERT_TRUE(
        WaitUntil([&] { return IsWindowVisible(run.Menu()) && run.Visible(kGameStart); }, 20000));
    ASSERT_TRUE(run.WaitForButton(kGameStart));

    // Space on GAMESTART starts the game and ends the menu.
    ASSERT_TRUE(TabTo(run, kGameStart));
    run.PressKey(VK_SPACE);
    EXPECT_EQ(run.WaitForEnd(), 0);
    ASSERT_TRUE(
        WaitUntil([&] { return ReadRecords(disc.records / "runs.txt").size() == 3; }, 20000));
    EXPECT_EQ(ReadRecords(disc.records / "runs.txt")[2].module, disc.GameFolder() + "\\game.exe");
}

TEST(Keyboard, EnterOnExitEndsTheMenu)
{
    ASSERT_TRUE(ParkPointer());
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForButton(kExit));
    ASSERT_TRUE(TabTo(run, kExit));
    run.PressKey(VK_RETURN);
    EXPECT_EQ(run.WaitForEnd(10000), 0);
}

TEST(Keyboard, ScreenReaderReadsEachButton)
{
    ASSERT_TRUE(ParkPointer());
    DiscOptions options;
    options.extraSettings = "InstallButton=ゲームをインストール\r\nExitButton=終了\r\n";
    Disc disc(options);
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr);
    ASSERT_TRUE(run.WaitForButton(kInstall));
    // Words from install.ini where it gives them, the dialog's own otherwise.
    const struct {
        int id;
        const char* name;
        bool visible;
    } buttons[] = {{kGameStart, "GAMESTART", false},
                   {kInstall, "ゲームをインストール", true},
                   {kDirectX, "DIRECTX", true},
                   {kUninstall, "UNINSTALL", false},
                   {kExit, "終了", true}};
    for (const auto& b : buttons) {
        const AccessibleView view = ReadAccessible(run.Button(b.id));
        ASSERT_TRUE(view.read) << b.id;
        EXPECT_EQ(view.name, Wide932(b.name)) << b.id;
        // Windows gives the push-button role to a button control; Wine's oleacc gives every
        // window the generic client role.
        EXPECT_TRUE(view.role == ROLE_SYSTEM_PUSHBUTTON ||
                    (RunningOnWine() && view.role == ROLE_SYSTEM_CLIENT))
            << b.id << " role " << view.role;
        EXPECT_EQ((view.state & STATE_SYSTEM_INVISIBLE) == 0, b.visible) << b.id;
        EXPECT_NE(view.state & STATE_SYSTEM_FOCUSABLE, 0) << b.id;
    }
    // The focus a screen reader announces follows the keyboard.
    ASSERT_TRUE(run.WaitForFocus(kInstall));
    EXPECT_NE(ReadAccessible(run.Button(kInstall)).state & STATE_SYSTEM_FOCUSED, 0);
    ASSERT_EQ(run.PressForFocus(VK_TAB), kDirectX);
    EXPECT_NE(ReadAccessible(run.Button(kDirectX)).state & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(ReadAccessible(run.Button(kInstall)).state & STATE_SYSTEM_FOCUSED, 0);
    // The words are never drawn: the face is still the picture.
    EXPECT_TRUE(run.WaitForPixel(run.ButtonCentre(kInstall), PictureColor(1, 1)));
    EXPECT_TRUE(run.WaitForPixel(run.ButtonCentre(kExit), PictureColor(4, 1)));
    run.PressKey(VK_ESCAPE);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

// The demo's sources made into a disc by paktool disc (the paktool_disc test), started as a
// player starts it and used with the keyboard.
TEST(PublishedDisc, MenuStartsFromTheDiscFolder)
{
    const char* folder = std::getenv("OC_PUBLISHED_DISC");
    ASSERT_NE(folder, nullptr) << "OC_PUBLISHED_DISC names the disc folder paktool made";
    ScopedTempFolder work;
    MenuRun run(folder, "デモクエスト インストーラー (Ver.1.0)", work.Path());
    ASSERT_NE(run.Menu(), nullptr) << "no menu with the demo's title";
    EXPECT_EQ(run.FirstInstanceExit(), 0u);
    EXPECT_TRUE(run.Visible(kInstall));
    EXPECT_FALSE(run.Visible(kGameStart));
    EXPECT_EQ(ReadAccessible(run.Button(kExit)).name, L"EXIT");
    ASSERT_TRUE(run.WaitForFocus(kInstall));
    ASSERT_EQ(run.PressForFocus(VK_TAB), kDirectX);
    ASSERT_EQ(run.PressForFocus(VK_TAB), kExit);
    run.PressKey(VK_RETURN);
    EXPECT_EQ(run.WaitForEnd(), 0);
}

#include "MenuDriver.h"

#include "ui/OCDialog.h"

#include <gtest/gtest.h>

namespace {

enum { kGameStart = 1000, kInstall, kDirectX, kUninstall, kExit };
const POINT kButtonPositions[5] = {{238, 147}, {245, 173}, {257, 199}, {268, 225}, {279, 251}};

POINT Offset(POINT origin, int x, int y)
{
    return POINT{origin.x + x, origin.y + y};
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

TEST(Menu, AppearsAsThePicturesSayAndExits)
{
    Disc disc;
    MenuRun run(disc);
    ASSERT_NE(run.Menu(), nullptr) << "no menu titled " << disc.WindowTitle();
    EXPECT_EQ(run.FirstInstanceExit(), 0u);

    RECT client;
    GetClientRect(run.Menu(), &client);
    EXPECT_EQ(client.right, kBackgroundSize.cx);
    EXPECT_EQ(client.bottom, kBackgroundSize.cy);

    RECT window, desktop;
    GetWindowRect(run.Menu(), &window);
    GetWindowRect(GetDesktopWindow(), &desktop);
    const POINT centred = CenteredPosition(window, desktop);
    EXPECT_EQ(window.left, centred.x);
    EXPECT_EQ(window.top, centred.y);

    const POINT origin = run.ClientOrigin();
    for (int n = 0; n < 5; ++n) {
        RECT r;
        GetWindowRect(run.Button(kGameStart + n), &r);
        EXPECT_EQ(r.left - origin.x, kButtonPositions[n].x) << n;
        EXPECT_EQ(r.top - origin.y, kButtonPositions[n].y) << n;
        EXPECT_EQ(r.right - r.left, kButtonSize[n].cx) << n;
        EXPECT_EQ(r.bottom - r.top, kButtonSize[n].cy) << n;
    }
    EXPECT_FALSE(run.Visible(kGameStart));
    EXPECT_TRUE(run.Visible(kInstall));
    EXPECT_TRUE(run.Visible(kDirectX));
    EXPECT_FALSE(run.Visible(kUninstall));
    EXPECT_TRUE(run.Visible(kExit));

    EXPECT_TRUE(run.WaitForPixel(Offset(origin, 5, 5), kBackgroundColor));
    EXPECT_TRUE(run.WaitForPixel(run.ButtonCentre(kExit), PictureColor(4, 1)));

    run.Click(run.ButtonCentre(kExit));
    EXPECT_EQ(run.WaitForEnd(), 0);
    EXPECT_FALSE(Exists(disc.Temp() + "install.pak"));
    EXPECT_FALSE(Exists(disc.Temp() + "DSETUP.dll"));
    EXPECT_FALSE(Exists(disc.Temp() + "dsetup32.dll"));
}

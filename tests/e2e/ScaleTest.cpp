// The menu on scaled screens: 96, 144 and 192 dots per inch (the prefix's LogPixels, read by
// each new process).
#include "MenuDriver.h"

#include <png.h>

#include <gtest/gtest.h>

namespace {

const COLORREF kLeft = RGB(10, 60, 110), kRight = RGB(200, 150, 20);
const COLORREF kExit2x[2] = {RGB(250, 0, 250), RGB(0, 250, 250)}; // normal, highlighted

// The background in two halves, so that the seam shows whether it was blurred.
std::string TwoHalves()
{
    PngFixture f;
    f.width = kBackgroundSize.cx;
    f.height = kBackgroundSize.cy;
    f.colorType = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const COLORREF c = x < f.width / 2 ? kLeft : kRight;
            f.rows.insert(f.rows.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    }
    return MakePng(f);
}

} // namespace

TEST(Scale, TheMenuFollowsTheScreensScale)
{
    DiscOptions options;
    options.replacedPictures["back.png"] = TwoHalves();
    // A 2x set for EXIT only: the other buttons scale their normal pictures.
    const SIZE exit2x = {kButtonSize[4].cx * 2, kButtonSize[4].cy * 2};
    options.extraEntries["exit_01@2x.png"] = SolidPng(exit2x, kExit2x[0]);
    options.extraEntries["exit_02@2x.png"] = SolidPng(exit2x, kExit2x[1]);
    options.extraEntries["exit_03@2x.png"] = SolidPng(exit2x, kExit2x[1]);
    const POINT exitAt = {279, 251};
    const struct {
        DWORD dpi;
        int percent;
        COLORREF exitFace, exitHover;
    } cases[] = {
        {96, 100, PictureColor(4, 1), PictureColor(4, 2)},
        {144, 150, kExit2x[0], kExit2x[1]},
        {192, 200, kExit2x[0], kExit2x[1]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        // The screen's dots per inch, read by each program that starts.
        const ScopedRegValue screen(
            HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", REG_DWORD,
            std::string(reinterpret_cast<const char*>(&c.dpi), sizeof(c.dpi)));
        ASSERT_TRUE(ParkPointer());
        Disc disc(options);
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr);
        RECT client;
        GetClientRect(run.Menu(), &client);
        EXPECT_EQ(client.right, MulDiv(kBackgroundSize.cx, c.percent, 100));
        EXPECT_EQ(client.bottom, MulDiv(kBackgroundSize.cy, c.percent, 100));
        // EXIT's place and size, and so the area the pointer highlights it in.
        RECT r;
        GetWindowRect(run.Button(kExit), &r);
        const POINT origin = run.ClientOrigin();
        EXPECT_EQ(r.left - origin.x, MulDiv(exitAt.x, c.percent, 100));
        EXPECT_EQ(r.top - origin.y, MulDiv(exitAt.y, c.percent, 100));
        EXPECT_EQ(r.right - r.left, MulDiv(kButtonSize[4].cx, c.percent, 100));
        EXPECT_EQ(r.bottom - r.top, MulDiv(kButtonSize[4].cy, c.percent, 100));
        EXPECT_TRUE(run.WaitForPixel(run.ButtonCentre(kExit), c.exitFace));
        // INSTALL has no 2x set: its normal picture, scaled.
        EXPECT_TRUE(run.WaitForPixel(run.ButtonCentre(kInstall), PictureColor(1, 1)));
        if (c.percent == 200) {
            // Twice the size by repeating pixels: the seam of the halves stays sharp.
            const int seam = kBackgroundSize.cx; // 2 x (width / 2)
            EXPECT_EQ(run.ScreenPixel(Offset(origin, seam - 1, 10)), kLeft);
            EXPECT_EQ(run.ScreenPixel(Offset(origin, seam, 10)), kRight);
        }
        // The pointer at the edge of the scaled button highlights it.
        run.MoveMouse({r.right - 2, r.bottom - 2});
        EXPECT_TRUE(run.WaitForPixel(run.ButtonCentre(kExit), c.exitHover));
        PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(run.WaitForEnd(), 0);
    }
}

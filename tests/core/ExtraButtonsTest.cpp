// The publisher's own buttons as install.ini describes them, and the targets they may open.
#include "core/ExtraButtons.h"

#include <gtest/gtest.h>

TEST(ExtraButtons, TargetsInsideTheDiscOnly)
{
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"manual.pdf", true},
        {"docs\\manual.pdf", true},
        {"docs/manual.pdf", true},
        {"extras", true},
        {"..\\outside.txt", false},
        {"docs\\..\\..\\x", false},
        {".\\manual.pdf", false},
        {"C:\\Windows\\notepad.exe", false},
        {"\\\\server\\share\\a", false},
        {"\\manual.pdf", false},
        {"manual.pdf:stream", false},
        {"docs\\\\manual.pdf", false},
        {"manual.pdf.", false},
        {"manual.pdf ", false},
        {"*.pdf", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extra::IsDiscPath(c.path), c.inside) << c.path;
}

TEST(ExtraButtons, WebAddressesAreHttpsWithAHost)
{
    const struct {
        const char* address;
        bool sound;
    } cases[] = {
        {"https://example.com", true},
        {"https://example.com/support?lang=de#faq", true},
        {"HTTPS://EXAMPLE.COM:8443/x", true},
        {"http://example.com", false},
        {"file:///C:/Windows", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\"&calc", false},
        {"https://example.com:/x", false},
        {"https://.example.com", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extra::IsWebAddress(c.address), c.sound) << c.address;
}

TEST(ExtraButtons, SectionsReadAndWhatIsWrongWithThem)
{
    const std::string settings =
        "[install]\r\nName=x\r\n"
        "[Button1]\r\nPictures=manual\r\nX=20\r\nY=250\r\nOpen=docs\\manual.pdf\r\nName=Manual\r\n"
        "[Button2]\r\nPictures=site\r\nX=20\r\nY=270\r\nWeb=https://example.com\r\n"
        "[Button3]\r\nPictures=extras\r\nX=20\r\nY=290\r\nFolder=..\\..\r\n"
        "[Button4]\r\nX=1\r\nY=1\r\nOpen=a.txt\r\n"
        "[Button5]\r\nPictures=p\r\nX=-3\r\nY=1\r\nOpen=a.txt\r\n"
        "[Button6]\r\nPictures=p\r\nX=1\r\nY=1\r\nOpen=a.txt\r\nWeb=https://a.b\r\n"
        "[Button9]\r\nPictures=p\r\nX=1\r\nY=1\r\nOpen=a.txt\r\n";
    std::vector<std::string> problems;
    const std::vector<extra::Button> buttons =
        extra::ReadButtons(settings, ini::Cp932Rules(), &problems);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].number, 1);
    EXPECT_EQ(buttons[0].Picture(2), "manual_02.png");
    EXPECT_EQ(buttons[0].x, 20);
    EXPECT_EQ(buttons[0].y, 250);
    EXPECT_EQ(buttons[0].action, extra::Action::Document);
    EXPECT_EQ(buttons[0].target, "docs\\manual.pdf");
    EXPECT_EQ(buttons[0].name, "Manual");
    EXPECT_EQ(buttons[0].NameKey(), "Button1Name");
    EXPECT_EQ(buttons[1].action, extra::Action::Web);
    EXPECT_EQ(buttons[2].action, extra::Action::Folder); // kept, and refused when pressed
    const std::vector<std::string> expected = {
        "[Button3] ..\\.. does not lie inside the disc folder: the menu refuses to open it",
        "[Button4] needs Pictures, the prefix of its three pictures (such as manual)",
        "[Button5] needs X and Y, its place in the window, in pixels",
        "[Button6] needs one of Open (a document on the disc), Folder (a folder on the disc) or "
        "Web (an https address)",
    };
    EXPECT_EQ(problems, expected);
}

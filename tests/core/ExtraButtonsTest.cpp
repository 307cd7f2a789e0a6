// The publisher's own buttons as install.ini describes them, and the targets they may open.
#include "core/ExtraButtons.h"

#include <gtest/gtest.h>

// IsDiscPath judges the text part by part, with the lead-byte test passed in to tell a separator
// from the second half of a two-byte character.
TEST(ExtraButtons, TargetsInsideTheDiscOnly)
{
    // One bad part refuses the whole path, wherever it stands. The accepted rows mark the limits:
    // console.txt only begins like a device, and com10.txt has two digits where a device has one.
    // In Com9 .txt the name before the dot still counts as a device despite its blank.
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
        // Devices in any part, in any case, with or without an extension.
        {"CON", false},
        {"nul.txt", false},
        {"docs\\aux.pdf", false},
        {"COM1", false},
        {"LPT1.pdf", false},
        {"CONIN$", false},
        {"con\\con", false},
        {"docs\\Com9 .txt", false},
        {"console.txt", true},
        {"com10.txt", true},
        // The superscript digits Windows takes as device numbers: in UTF-8, and the Western
        // code page's bytes (what a code page 932 ｹ reaches CreateFileA as there).
        {"COM\xC2\xB9", false},
        {"docs\\lpt\xC2\xB3.txt", false},
        {"COM\xB9", false},
        {"LPT\xB2.pdf", false},
        {"COM\xC2\xB4", true},
        // A trail byte 0x5C (表 is 0x95 0x5C) is no separator: one part, not "年\x95" and "".
        {"\x94\x4E\x95\x5C", true},
        {"docs\\\x83\x7D\x83\x6A\x83\x85\x83\x41\x83\x8B.txt", true},
        {"\x95\x5C\\..\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extra::IsDiscPath(c.path, core::IsCp932LeadByte), c.inside) << c.path;
    // The bytes are 94 4E, 95 5C, 5C, 61. The first 5C belongs to the character begun by 95; the
    // second stands alone and separates, which gives two parts.
    EXPECT_EQ(extra::PathParts("\x94\x4E\x95\x5C\\a", core::IsCp932LeadByte),
              (std::vector<std::string>{"\x94\x4E\x95\x5C", "a"}));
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
    // [Button1] and [Button2] are sound, 3 to 6 have one fault each, and [Button9] is beyond the
    // numbers read. [Button6] names two targets where exactly one is wanted.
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
    // Buttons 1, 2 and 3 are kept; 4, 5 and 6 are dropped. A target that may not be opened leaves
    // the button in the list, while a missing picture, place or single target removes it.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].number, 1);
    // The file name is the prefix, an underscore and the picture's number in two digits.
    EXPECT_EQ(buttons[0].Picture(2), "manual_02.png");
    EXPECT_EQ(buttons[0].x, 20);
    EXPECT_EQ(buttons[0].y, 250);
    EXPECT_EQ(buttons[0].action, extra::Action::Document);
    EXPECT_EQ(buttons[0].target, "docs\\manual.pdf");
    EXPECT_EQ(buttons[0].name, "Manual");
    // The key comes from the section's number, 1, not from the place in the list, 0.
    EXPECT_EQ(buttons[0].NameKey(), "Button1Name");
    EXPECT_EQ(buttons[1].action, extra::Action::Web);
    EXPECT_EQ(buttons[2].action, extra::Action::Folder); // kept, and refused when pressed
    // Four messages in section order, compared in full. [Button9] adds none, so a fifth would fail
    // the test.
    const std::vector<std::string> expected = {
        "[Button3] ..\\.. does not lie inside the disc folder (or names a device): the menu "
        "refuses to open it",
        "[Button4] needs Pictures, the prefix of its three pictures (such as manual)",
        "[Button5] needs X and Y, its place in the window, in pixels",
        "[Button6] needs one of Open (a document on the disc), Folder (a folder on the disc), "
        "Web (an https address), Run (a program on the disc) or Product with Action (a "
        "product's install, play or uninstall)",
    };
    EXPECT_EQ(problems, expected);
}

// The sections are read raw: a path's \n and \t are a backslash and a letter, not a line break
// or a tab. What the shell would run or follow is refused.
TEST(ExtraButtons, TargetsReadRawAndProgramsRefused)
{
    // install= and the buttons' targets both hold a backslash followed by t, so one text shows the
    // two ways of reading side by side.
    const std::string settings =
        "[install]\r\ninstall=setup.exe\\tx\r\n"
        "[Button1]\r\nPictures=a\r\nX=1\r\nY=1\r\nOpen=docs\\notes.txt\r\n"
        "[Button2]\r\nPictures=a\r\nX=1\r\nY=1\r\nFolder=extras\\tools\r\n"
        "[Button3]\r\nPictures=a\r\nX=1\r\nY=1\r\nOpen=setup.EXE\r\n"
        "[Button4]\r\nPictures=a\r\nX=1\r\nY=1\r\nOpen=docs\\site.url\r\n"
        "[Button5]\r\nPictures=a\r\nX=1\r\nY=1\r\nOpen=docs.exe\\readme.txt\r\n";
    std::vector<std::string> problems;
    const std::vector<extra::Button> buttons =
        extra::ReadButtons(settings, ini::Cp932Rules(), &problems);
    // The two refused programs still count: like a folder outside the disc, they are reported here
    // but not dropped.
    ASSERT_EQ(buttons.size(), 5u);
    EXPECT_EQ(buttons[0].target, "docs\\notes.txt");
    EXPECT_EQ(buttons[1].target, "extras\\tools");
    // Only the last part's extension decides the kind, so a folder called docs.exe does no harm.
    EXPECT_EQ(buttons[4].target, "docs.exe\\readme.txt");
    const std::string refused = " is refused: the menu shows documents only (text, PDF, web "
                                "page, Word or OpenDocument, XPS, picture, sound or video, by "
                                "its long name), never what the shell might run";
    // The refused tail is shared; only the section and its Open= text differ, with the value
    // quoted as written, capitals included.
    const std::vector<std::string> expected = {
        "[Button3] Open=setup.EXE" + refused,
        "[Button4] Open=docs\\site.url" + refused,
    };
    EXPECT_EQ(problems, expected);
    // Only document kinds: what the shell runs grows with every Windows and runtime.
    const struct {
        const char* path;
        bool opened;
    } kinds[] = {
        {"manual.PDF", true},      {"docs\\readme.txt", true},
        {"intro.mp4", true},       {"site\\index.html", true},
        {"snap.msc", false},       {"help.chm", false},
        {"tool.jar", false},       {"x.settingcontent-ms", false},
        {"a.appinstaller", false}, {"a.msix", false},
        {"a.diagcab", false},      {"a.search-ms", false},
        {"FOO~1.APP", false},      {"MANUAL~1.PDF", false},
        {"noextension", false},    {"docs.pdf\\run", false},
        {"a~b.txt", true},
    };
    // The kind is read from the extension of the last part, so docs.pdf\run has none. Short names
    // are refused even with a known extension, because Windows cuts it to three letters: FOO~1.APP
    // may stand for a longer one such as .appinstaller. The tilde in a~b.txt has no number after
    // it and is an ordinary character.
    for (const auto& k : kinds)
        EXPECT_EQ(extra::IsDocumentKind(k.path), k.opened) << k.path;
    // The settings the program has always read keep their escapes.
    std::string install;
    // FindValue turns \t into an escape, and the value ends there: setup.exe\tx comes back as
    // setup.exe. Read raw, as extras\tools is above, it would keep its tail.
    ASSERT_TRUE(ini::FindValue(settings.data(), settings.size(), "install", "install",
                               ini::Cp932Rules(), install));
    // Guards discs already made: reading this setting raw as well would change the command they
    // give.
    EXPECT_EQ(install, "setup.exe");
}

// The menu's window procedures driven in-process: messages sent straight to the dialog and its
// buttons, the queue run until it is empty, and the state read back (focus, highlight, the
// picture each button last drew, whether the menu ended). No screen, no sleeps.
#include "launcher/Menu.h"
#include "core/Words.h"

#include "PakFixtures.h"
#include "PictureFixtures.h"
#include "SoundFixtures.h"
#include "TestSupport.h"

#include <png.h>

#include <iterator>
#include <memory>

#include <gtest/gtest.h>

namespace {

using menu::kButtons;

COLORREF Color(int button, int picture) // picture 1, 2 or 3
{
    return RGB(40 + 40 * button, 60 * picture, 200 - 10 * button);
}

std::string SolidPng(int width, int height, COLORREF color)
{
    PngFixture f;
    f.width = width;
    f.height = height;
    f.colorType = PNG_COLOR_TYPE_RGB;
    for (int i = 0; i < width * height; ++i)
        f.rows.insert(f.rows.end(), {GetRValue(color), GetGValue(color), GetBValue(color)});
    return MakePng(f);
}

// The colour of the picture a button holds (what it drew last).
COLORREF Face(const OCSkinButton& button)
{
    if (button.image.IsEmpty() || button.image.GetBitCount() < 24)
        return CLR_INVALID;
    const BYTE* p = button.image.PixelAddress(0, 0);
    return RGB(p[2], p[1], p[0]);
}

// Runs this thread's messages, sent, posted and paint, until none is left, or (as the modal
// loop does) until the dialog has ended.
void Settle(const OCDialog* dialog = nullptr)
{
    MSG message;
    for (int n = 0; n < 10000 && !(dialog && dialog->HasEnded()) &&
                    PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
         ++n) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// What the menu asked to play (null: stop), and the clock its sounds read.
std::vector<const void*> played;
DWORD soundClock = 1000;

UINT WINAPI OneSoundDevice()
{
    return 1;
}

UINT WINAPI NoSoundDevice()
{
    return 0;
}

BOOL WINAPI RecordPlay(LPCSTR sound, HMODULE, DWORD flags)
{
    if (sound && flags != (SND_MEMORY | SND_ASYNC | SND_NODEFAULT))
        ADD_FAILURE() << "a sound played other than from memory, without waiting: " << flags;
    played.push_back(sound);
    return TRUE;
}

DWORD WINAPI SoundClock()
{
    return soundClock;
}

// The answer to "is high contrast on" (Wine's own is always off).
bool contrastOn = false;
bool ContrastAnswer()
{
    return contrastOn;
}

// A disc folder of loose files (the product not installed) and its menu, open and settled.
class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteWholeFile(folder / "install.ini",
                       "[install]\r\nName=OC In-Process\r\nBrand=OCTest\r\nTitle=テスト\r\n"
                       "GUID={OC-IN-PROCESS-NOT-INSTALLED}\r\nVersion=1.0\r\n" +
                           moreSettings);
        WriteWholeFile(folder / "back.png", SolidPng(420, 300, RGB(10, 20, 30)));
        for (int b = 0; b < kMenuButtonCount; ++b) {
            for (int p = 0; p < 3 && b != withoutPictures; ++p)
                WriteWholeFile(folder / kButtons[b].pictures[p], SolidPng(60, 20, Color(b, p + 1)));
        }
        played.clear();
        menu.sounds.play = RecordPlay;
        menu.sounds.devices = soundDevices;
        menu.sounds.clock = SoundClock;
        menu.highContrastQuery = ContrastAnswer;
        window = menu.Create();
        ASSERT_NE(window, nullptr);
        soundsReadAtOpen = !menu.sounds.hover.bytes.empty() || !menu.sounds.click.bytes.empty();
        if (soundsAtFirstUse)
            KillTimer(window, kSoundsTimer); // as if the player came before it ran
        ShowWindow(window, SW_SHOW);
        Settle(&menu);
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
        Settle();
    }
    HWND Button(int n) const { return menu.buttons[n].window; }
    void Send(HWND to, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        SendMessageA(to, message, wParam, lParam);
        Settle(&menu);
    }

    std::string moreSettings; // behind the [install] section, set before SetUp runs
    int withoutPictures = -1; // a button whose pictures the disc lacks
    bool soundsAtFirstUse = false;
    bool soundsReadAtOpen = false;
    // The machine's sound devices as the menu asks for them (the seam): one, unless a test
    // says none.
    OCMenuSounds::DevicesFunction soundDevices = OneSoundDevice;
    ScopedTempFolder folder{"in-process menu"};
    ScopedCurrentDirectory current{folder.Path()};
    OCTexts texts{true};
    OCMenu menu{folder.Path().c_str(), texts};
    HWND window = nullptr;
};

} // namespace

TEST_F(MenuWindow, PointerMovesTheHighlightFromButtonToButton)
{
    ASSERT_TRUE(IsWindowVisible(Button(1)));
    ASSERT_TRUE(IsWindowVisible(Button(2)));
    Send(Button(2), WM_MOUSEMOVE);
    EXPECT_EQ(GetFocus(), Button(2));
    EXPECT_TRUE(menu.buttons[2].highlighted);
    EXPECT_EQ(Face(menu.buttons[2]), Color(2, 2));
    EXPECT_FALSE(menu.buttons[1].highlighted);
    EXPECT_EQ(Face(menu.buttons[1]), Color(1, 1));

    Send(Button(1), WM_MOUSEMOVE);
    EXPECT_EQ(GetFocus(), Button(1));
    EXPECT_EQ(Face(menu.buttons[1]), Color(1, 2));
    EXPECT_FALSE(menu.buttons[2].highlighted);
    EXPECT_EQ(Face(menu.buttons[2]), Color(2, 1));

    // Over the background the highlight is dropped; back onto a button it returns.
    Send(window, WM_MOUSEMOVE);
    for (const OCSkinButton& button : menu.buttons)
        EXPECT_FALSE(button.highlighted) << button.controlId;
    Send(Button(4), WM_MOUSEMOVE);
    EXPECT_EQ(GetFocus(), Button(4));
    EXPECT_EQ(Face(menu.buttons[4]), Color(4, 2));
}

TEST_F(MenuWindow, EnterRunsTheFocusedButtonOncePerPress)
{
    // DIRECTX asks first: each run of its command is one question, answered No.
    MessageBoxAnswerer answerer({IDNO, IDNO, IDNO});
    Send(Button(2), WM_MOUSEMOVE);
    Send(Button(2), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(answerer.Boxes().size(), 1u);
    // The same key held down: repeats (bit 30) run nothing, nor does the character.
    Send(Button(2), WM_KEYDOWN, VK_RETURN, 1 | (1L << 30));
    Send(Button(2), WM_KEYDOWN, VK_RETURN, 1 | (1L << 30));
    Send(Button(2), WM_CHAR, '\r', 1);
    EXPECT_EQ(answerer.Boxes().size(), 1u);
    // A new press runs it again; a hidden button runs nothing.
    Send(Button(2), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(answerer.Boxes().size(), 2u);
    ASSERT_FALSE(IsWindowVisible(Button(0)));
    Send(Button(0), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_FALSE(menu.HasEnded());
    // Enter goes to the button, not to the dialog's default command.
    MSG enter = {Button(2), WM_KEYDOWN, VK_RETURN, 1};
    EXPECT_TRUE(
        SendMessageA(Button(2), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) &
        DLGC_WANTMESSAGE);
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(MenuWindow, CommandsThatEndTheMenuAndCommandsThatDoNot)
{
    // Command 1 (Enter on a dialog) is none of the menu's.
    Send(window, WM_COMMAND, IDOK);
    EXPECT_FALSE(menu.HasEnded());
    // GAMESTART while the product is not installed: the clicked picture, and the menu stays.
    Send(window, WM_COMMAND, MAKEWPARAM(menu::kGameStart, BN_CLICKED),
         reinterpret_cast<LPARAM>(Button(0)));
    EXPECT_EQ(Face(menu.buttons[0]), Color(0, 3));
    EXPECT_FALSE(menu.HasEnded());
    EXPECT_TRUE(IsWindowEnabled(window));
    // EXIT shows its clicked picture and ends the menu.
    Send(window, WM_COMMAND, MAKEWPARAM(menu::kExit, BN_CLICKED),
         reinterpret_cast<LPARAM>(Button(4)));
    EXPECT_EQ(Face(menu.buttons[4]), Color(4, 3));
    EXPECT_TRUE(menu.HasEnded());
    EXPECT_FALSE(menu.Deferred());
}

TEST_F(MenuWindow, APictureAbortedInAButtonEndsTheMenuWithItsError)
{
    // The highlight picture is gone by the time the pointer arrives; the player answers Abort.
    DeleteFileA((folder / "exit_02.png").c_str());
    MessageBoxAnswerer answerer({IDABORT});
    Send(Button(4), WM_MOUSEMOVE);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].text, "ファイル exit_02.png が開けません。");
    EXPECT_TRUE(menu.HasEnded());
    ASSERT_TRUE(menu.Deferred());
    try {
        std::rethrow_exception(menu.Deferred());
    } catch (const OCErrorException& error) {
        EXPECT_STREQ(error.message.GetText(), "ファイル exit_02.png が開けませんでした。");
    }
}

TEST_F(MenuWindow, PointerOnTheButtonThatHoldsTheFocusHighlightsIt)
{
    // The menu opens with the focus on its first visible button, drawn in its normal picture
    // until the pointer comes.
    ASSERT_EQ(GetFocus(), Button(1));
    ASSERT_FALSE(menu.buttons[1].highlighted);
    Send(Button(1), WM_MOUSEMOVE);
    EXPECT_TRUE(menu.buttons[1].highlighted);
    EXPECT_EQ(Face(menu.buttons[1]), Color(1, 2));
}

TEST_F(MenuWindow, AMoveToAMonitorOfAnotherScaleRescalesTheMenu)
{
    // WM_DPICHANGED with the system's suggested rectangle: 192 dots per inch, twice the size.
    RECT suggested = {0, 0, 900, 700};
    Send(window, 0x02E0, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(menu.scale, 200);
    EXPECT_EQ(menu.ClientWidth(), 840);
    EXPECT_EQ(menu.ClientHeight(), 600);
    RECT r;
    GetWindowRect(Button(4), &r);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(r.left - origin.x, 2 * menu::kButtons[4].x);
    EXPECT_EQ(r.top - origin.y, 2 * menu::kButtons[4].y);
    EXPECT_EQ(r.right - r.left, 120); // the 60 x 20 picture, doubled
    EXPECT_EQ(r.bottom - r.top, 40);
    GetWindowRect(window, &r);
    EXPECT_EQ(r.right - r.left, 900); // where the system suggested
    // And back to 96.
    suggested = {0, 0, 430, 330};
    Send(window, 0x02E0, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(Button(4), &r);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(menu.ClientWidth(), 420);
}

TEST_F(MenuWindow, AMoveToAnotherScaleSizesAHighlightedButtonByItsNormalPicture)
{
    // EXIT's highlighted picture is smaller than its normal one; the button under the pointer
    // holds it when the scale changes. With a 2x normal picture and no 2x highlighted one the
    // set is mixed.
    const struct {
        const char* what;
        bool largerNormal;
    } cases[] = {{"1x pictures", false}, {"a 2x normal picture only", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile(folder / kButtons[4].pictures[1], SolidPng(30, 10, Color(4, 2)));
        const std::string larger = menu::LargerPicture(kButtons[4].pictures[0]);
        if (c.largerNormal)
            WriteWholeFile(folder / larger, SolidPng(120, 40, Color(4, 1)));
        else
            DeleteFileA((folder / larger).c_str());
        RECT suggested = {0, 0, 430, 330};
        Send(window, 0x02E0, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
        Send(Button(4), WM_MOUSEMOVE);
        ASSERT_EQ(Face(menu.buttons[4]), Color(4, 2)); // it drew the highlighted picture
        suggested = {0, 0, 900, 700};
        Send(window, 0x02E0, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
        RECT r;
        GetWindowRect(Button(4), &r);
        EXPECT_EQ(r.right - r.left, 120);
        EXPECT_EQ(r.bottom - r.top, 40);
    }
}

TEST_F(MenuWindow, ALanguagesOwnPictureWinsOverTheDiscs2xForm)
{
    // A German player's own EXIT, and the disc's default EXIT in a 2x form: on a scaled screen
    // the player sees the German one drawn larger, not the default's 2x picture.
    CreateDirectoryA((folder / "lang").c_str(), nullptr);
    CreateDirectoryA((folder / "lang\\de").c_str(), nullptr);
    WriteWholeFile(folder / "lang\\de\\exit_01.png", SolidPng(60, 20, RGB(1, 2, 3)));
    WriteWholeFile(folder / menu::LargerPicture(kButtons[4].pictures[0]),
                   SolidPng(120, 40, Color(4, 1)));
    texts.tag = "de";
    const struct {
        int dpi;
        const char* normal;
    } cases[] = {{192, "lang\\de\\exit_01.png"}, {96, "lang\\de\\exit_01.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        RECT suggested = {0, 0, 900, 700};
        Send(window, 0x02E0, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_STREQ(menu.buttons[4].normalPicture.GetText(), c.normal);
        RECT r;
        GetWindowRect(Button(4), &r);
        EXPECT_EQ(r.right - r.left, 60 * c.dpi / 96);
    }
    // Its own 2x form comes first of all.
    WriteWholeFile(folder / "lang\\de\\exit_01@2x.png", SolidPng(120, 40, RGB(4, 5, 6)));
    RECT suggested = {0, 0, 900, 700};
    Send(window, 0x02E0, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_STREQ(menu.buttons[4].normalPicture.GetText(), "lang\\de\\exit_01@2x.png");
}

// What a button draws in a face: red, green, blue rows of its size.
struct Drawing {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Drawing Drawn(OCSkinButton& button, OCSkinButton::Face face = OCSkinButton::Face::Normal)
{
    const int width = button.drawWidth, height = button.drawHeight;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, section);
    button.Draw(dc, face);
    GdiFlush();
    std::vector<uint8_t> rgb;
    const int pitch = (width * 3 + 3) & ~3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 2; c >= 0; --c)
                rgb.push_back(static_cast<const uint8_t*>(bits)[y * pitch + x * 3 + c]);
    SelectObject(dc, previous);
    DeleteObject(section);
    DeleteDC(dc);
    return {width, height, rgb};
}

// See-through pictures: EXIT's face has a clear corner, a half-clear edge and a faint shadow,
// over a background whose every pixel differs. Each pixel the button draws is checked against
// the blend worked out here from the two pictures' own bytes.
class MenuWindowSeeThrough : public MenuWindow {
protected:
    static uint8_t Under(int x, int y, int channel) // the background's red, green, blue
    {
        return static_cast<uint8_t>(channel == 0   ? x % 251
                                    : channel == 1 ? y % 241
                                                   : (x + y) % 239);
    }
    static void Face(int x, int y, uint8_t rgba[4])
    {
        const uint8_t clear[4] = {255, 0, 255, 0}, edge[4] = {200, 100, 50, 128},
                      shadow[4] = {0, 0, 0, 64}, body[4] = {30, 60, 90, 255};
        const uint8_t* p = x < 4 && y < 4 ? clear : x == 59 ? edge : y == 19 ? shadow : body;
        std::copy(p, p + 4, rgba);
    }
    void SetUp() override
    {
        MenuWindow::SetUp();
        PngFixture back;
        back.width = 420;
        back.height = 300;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 420; ++x)
                for (int c = 0; c < 3; ++c)
                    back.rows.push_back(Under(x, y, c));
        PngFixture face;
        face.width = 60;
        face.height = 20;
        face.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 60; ++x) {
                uint8_t rgba[4];
                Face(x, y, rgba);
                face.rows.insert(face.rows.end(), rgba, rgba + 4);
            }
        }
        WriteWholeFile(folder / "back.png", MakePng(back));
        WriteWholeFile(folder / kButtons[4].pictures[0], MakePng(face));
    }
};

TEST_F(MenuWindowSeeThrough, BlendsEachPixelOverTheBackgroundAtEveryScale)
{
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        RECT suggested = {0, 0, 900, 700};
        Send(window, 0x02E0, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        const int factor = dpi / 96;
        RECT r;
        GetWindowRect(Button(4), &r);
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        const Drawing drawing = Drawn(menu.buttons[4]);
        const int width = drawing.width, height = drawing.height;
        const std::vector<uint8_t>& drawn = drawing.rgb;
        ASSERT_EQ(width, 60 * factor);
        ASSERT_EQ(height, 20 * factor);
        int wrong = 0;
        for (int y = 0; y < height && wrong < 5; ++y) {
            for (int x = 0; x < width && wrong < 5; ++x) {
                uint8_t face[4];
                Face(x / factor, y / factor, face);
                const int bx = (r.left - origin.x + x) / factor,
                          by = (r.top - origin.y + y) / factor;
                for (int c = 0; c < 3; ++c) {
                    const int expected =
                        (face[c] * face[3] + Under(bx, by, c) * (255 - face[3]) + 127) / 255;
                    const int got = drawn[(static_cast<size_t>(y) * width + x) * 3 + c];
                    if (got != expected) {
                        ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": "
                                      << got << ", not " << expected;
                        ++wrong;
                    }
                }
            }
        }
    }
}

// Where a button's words are: the pixels of one colour in what it drew.
struct Ink {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right, bottom inside
    std::vector<int> rows;                                      // per row of the drawing, how many
    std::vector<bool> at;
    int width = 0;
    // Runs of ink along row y: the letters, where each is a block.
    int RunsAlong(int y) const
    {
        int runs = 0;
        if (y < 0 || y >= static_cast<int>(rows.size()))
            return -1;
        for (int x = 0; x < width; ++x)
            runs += at[y * width + x] && (x == 0 || !at[y * width + x - 1]);
        return runs;
    }
    // Bands of rows with ink, separated by rows without: the lines.
    std::vector<int> Bands() const
    {
        std::vector<int> heights;
        for (size_t y = 0; y < rows.size(); ++y) {
            if (rows[y] && (y == 0 || !rows[y - 1]))
                heights.push_back(0);
            if (rows[y])
                ++heights.back();
        }
        return heights;
    }
    // How much of the box around the ink is ink: solid blocks fill most of it, letters of any
    // system font far less.
    double Solidity() const
    {
        return count ? double(count) / ((right - left + 1) * (bottom - top + 1)) : 0;
    }
};

Ink InkOf(const Drawing& drawing, COLORREF color)
{
    const int width = drawing.width, height = drawing.height;
    const std::vector<uint8_t>& rgb = drawing.rgb;
    Ink ink;
    ink.width = width;
    ink.rows.assign(height, 0);
    ink.at.assign(static_cast<size_t>(width) * height, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            if (RGB(p[0], p[1], p[2]) != color)
                continue;
            ink.at[y * width + x] = true;
            ++ink.count;
            ++ink.rows[y];
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// [Words]: the names written over faces that hold none, in the disc's packed font (every
// character a solid block), UNINSTALL's left to its picture.
class MenuWindowWords : public MenuWindow {
protected:
    void SetUp() override
    {
        CreateDirectoryA((folder / "fonts").c_str(), nullptr);
        WriteWholeFile(folder / "fonts\\blocks.ttf",
                       ReadWholeFile(ModuleFolder() + "\\blocks.ttf"));
        moreSettings = "ExitButton=EXIT\r\nInstallButton=ABCDEFGH IJKL\r\n"
                       "UninstallButton=GONE\r\n" +
                       wordsSection;
        MenuWindow::SetUp();
    }
    std::string wordsSection = "[Words]\r\nFont=fonts\\blocks.ttf\r\nSize=9\r\nColor=#102030\r\n"
                               "HoverColor=#405060\r\nSkip=Uninstall\r\n";
    const COLORREF kColor = RGB(0x10, 0x20, 0x30), kHover = RGB(0x40, 0x50, 0x60);
};

TEST_F(MenuWindowWords, WriteEachNameInThePackedFontAndTheFaceColour)
{
    ASSERT_TRUE(menu.words.packedLoaded);
    const Drawing normal = Drawn(menu.buttons[4]);
    const int w = normal.width, h = normal.height;
    const Ink ink = InkOf(normal, kColor);
    ASSERT_GT(ink.count, 0) << "no words on EXIT";
    // Four blocks in a row, centred: E X I T in the packed font, not a system font's letters.
    EXPECT_EQ(ink.RunsAlong((ink.top + ink.bottom) / 2), 4);
    EXPECT_GT(ink.Solidity(), 0.7);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, w / 2.0, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, h / 2.0, 3);
    // Under the pointer: the hover colour, and none of the normal one.
    const Drawing lit = Drawn(menu.buttons[4], OCSkinButton::Face::Highlighted);
    EXPECT_EQ(InkOf(lit, kColor).count, 0);
    EXPECT_EQ(InkOf(lit, kHover).count, ink.count);
    // UNINSTALL's picture carries its own words: nothing but its face.
    const Drawing skipped = Drawn(menu.buttons[3]);
    EXPECT_EQ(InkOf(skipped, Color(3, 1)).count, skipped.width * skipped.height);
}

TEST_F(MenuWindowWords, ANameTooLongShrinksThenWraps)
{
    const Ink exit = InkOf(Drawn(menu.buttons[4]), kColor);
    const Drawing drawing = Drawn(menu.buttons[1]);
    const Ink install = InkOf(drawing, kColor);
    const int w = drawing.width, h = drawing.height;
    // ABCDEFGH is wider than the button at 9 points: smaller, and IJKL on a line of its own.
    const std::vector<int> lines = install.Bands();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(lines[0], exit.Bands().at(0));
    EXPECT_EQ(install.RunsAlong(install.top + lines[0] / 2), 8);
    EXPECT_EQ(install.RunsAlong(install.bottom - lines[1] / 2), 4);
    EXPECT_GE(install.left, words::TextBox(w, h).left);
    EXPECT_LT(install.right, words::TextBox(w, h).right);
}

TEST_F(MenuWindowWords, AtTwiceTheScaleTheWordsAreTwiceAsLarge)
{
    const Ink small = InkOf(Drawn(menu.buttons[4]), kColor);
    RECT suggested = {0, 0, 900, 700};
    Send(window, 0x02E0, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    const Drawing drawing = Drawn(menu.buttons[4]);
    const Ink large = InkOf(drawing, kColor);
    ASSERT_EQ(drawing.width, 120);
    EXPECT_EQ(large.RunsAlong((large.top + large.bottom) / 2), 4);
    EXPECT_NEAR(large.bottom - large.top + 1, 2 * (small.bottom - small.top + 1), 2);
    // Across, each letter's advance is rounded to whole pixels at each size.
    EXPECT_NEAR(large.right - large.left + 1, 2 * (small.right - small.left + 1),
                (small.right - small.left + 1) / 5);
    EXPECT_GT(large.Solidity(), 0.7);
}

// Without Font=: the dialog's own font, whose letters are no blocks.
class MenuWindowSystemWords : public MenuWindowWords {
protected:
    void SetUp() override
    {
        wordsSection = "[Words]\r\nSize=9\r\nColor=#102030\r\n";
        MenuWindowWords::SetUp();
    }
};

TEST_F(MenuWindowSystemWords, AreNotThePackedFontsBlocks)
{
    EXPECT_FALSE(menu.words.packedLoaded);
    const Ink ink = InkOf(Drawn(menu.buttons[4]), kColor);
    ASSERT_GT(ink.count, 0);
    EXPECT_LT(ink.Solidity(), 0.6);
}

// A German folder with its own 2x EXIT and its own picture for the publisher's MANUAL.
class MenuWindowGermanPictures : public MenuWindow {
protected:
    void SetUp() override
    {
        moreSettings = "[Button1]\r\nPictures=manual\r\nX=20\r\nY=250\r\nOpen=m.txt\r\n";
        for (int p = 1; p <= 3; ++p)
            WriteWholeFile(folder / ("manual_0" + std::to_string(p) + ".png"),
                           SolidPng(60, 20, Color(5, p)));
        CreateDirectoryA((folder / "lang").c_str(), nullptr);
        CreateDirectoryA((folder / "lang\\de").c_str(), nullptr);
        WriteWholeFile(folder / "lang\\de\\manual_01.png", SolidPng(60, 20, RGB(7, 8, 9)));
        WriteWholeFile(folder / "lang\\de\\exit_01@2x.png", SolidPng(120, 40, RGB(4, 5, 6)));
        MenuWindow::SetUp();
    }
};

TEST_F(MenuWindowGermanPictures, AreTheGermanPlayersAt200Percent)
{
    texts.tag = "de";
    RECT suggested = {0, 0, 900, 700};
    Send(window, 0x02E0, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(menu.ButtonCount(), kMenuButtonCount + 1);
    EXPECT_STREQ(menu.buttons[4].normalPicture.GetText(), "lang\\de\\exit_01@2x.png");
    EXPECT_STREQ(menu.buttons[5].normalPicture.GetText(), "lang\\de\\manual_01.png");
    EXPECT_EQ(Face(menu.buttons[5]), RGB(7, 8, 9));
    RECT r;
    GetWindowRect(menu.buttons[5].window, &r);
    EXPECT_EQ(r.right - r.left, 120); // drawn at the scale
    GetWindowRect(Button(4), &r);
    EXPECT_EQ(r.right - r.left, 120); // its own 2x form, at its own size
}

// A publisher's layout: EXIT moved, DIRECTX hidden in every state, and the disc without
// DIRECTX's pictures. Any box the menu shows is answered Abort and recorded.
class MenuWindowLayout : public MenuWindow {
protected:
    void SetUp() override
    {
        moreSettings = "[Layout]\r\nExit=20,250\r\nDirectX=hidden\r\n";
        withoutPictures = 2;
        MenuWindow::SetUp();
    }
    MessageBoxAnswerer boxes{{IDABORT}};
};

TEST_F(MenuWindowLayout, TheFiveButtonsWhereThePublisherPutsThem)
{
    ASSERT_FALSE(menu.HasEnded());
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kButtons[2].id)));
    RECT r;
    GetWindowRect(Button(4), &r);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(r.left - origin.x, 20);
    EXPECT_EQ(r.top - origin.y, 250);
    EXPECT_FALSE(IsWindowVisible(Button(2)));
    EXPECT_TRUE(IsWindowVisible(Button(1)));
    // At 200 % the place doubles with the rest.
    RECT suggested = {0, 0, 900, 700};
    Send(window, 0x02E0, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(Button(4), &r);
    origin = {0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(r.left - origin.x, 40);
    EXPECT_EQ(r.top - origin.y, 500);
    // Nor at the new scale, nor in high contrast.
    contrastOn = true;
    Send(window, WM_SYSCOLORCHANGE);
    contrastOn = false;
    Send(window, WM_SYSCOLORCHANGE);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(menu.HasEnded());
}

// The menu's sounds: a 200 ms hover sound and a click, as loose files of the disc.
class MenuSounds : public MenuWindow {
protected:
    void SetUp() override
    {
        CreateDirectoryA((folder / "sounds").c_str(), nullptr);
        WriteWholeFile(folder / "sounds\\hover.wav", MakeWav(1, 8, 8000, 1600));
        WriteWholeFile(folder / "sounds\\click.wav", clickBytes);
        MenuWindow::SetUp();
    }
    const void* Hover() const { return menu.sounds.hover.bytes.data(); }
    const void* Click() const { return menu.sounds.click.bytes.data(); }
    // Runs the menu's messages until its sounds are read (the timer behind the first paint).
    bool SoundsRead()
    {
        const DWORD until = GetTickCount() + 10000;
        while (menu.sounds.hover.bytes.empty() && menu.sounds.click.bytes.empty()) {
            if (GetTickCount() > until)
                return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            Settle(&menu);
        }
        return true;
    }
    std::string clickBytes = MakeWav(2, 16, 22050, 2205);
};

TEST_F(MenuSounds, HoverOncePerEntryWithoutARattleAndClickOnPress)
{
    // The focus the dialog gives when it opens, or gives back when it is activated, is no
    // player's move.
    EXPECT_TRUE(played.empty());
    SetFocus(nullptr);
    SetFocus(Button(1));
    Settle(&menu);
    EXPECT_TRUE(played.empty());
    Send(window, WM_MOUSEMOVE); // the pointer over the background: on no button yet
    // Not read for the first picture: once it has painted, before any entry; reading plays
    // nothing.
    EXPECT_FALSE(soundsReadAtOpen);
    ASSERT_TRUE(SoundsRead());
    ASSERT_EQ(menu.sounds.hover.milliseconds, 200u);
    EXPECT_TRUE(played.empty());
    Send(Button(1), WM_MOUSEMOVE);
    Send(Button(1), WM_MOUSEMOVE); // moves inside the button
    EXPECT_EQ(played, std::vector<const void*>{Hover()});
    // A sweep across three more while the first still plays: silence.
    soundClock += 150;
    Send(Button(2), WM_MOUSEMOVE);
    Send(Button(3), WM_MOUSEMOVE);
    Send(Button(4), WM_MOUSEMOVE);
    EXPECT_EQ(played.size(), 1u);
    // Once it has ended, the next entry sounds: by the pointer, then by the keyboard.
    soundClock += 60;
    Send(Button(3), WM_MOUSEMOVE);
    soundClock += 300;
    SetFocus(Button(4));
    Settle(&menu);
    // Off the buttons and back onto the same one: a new entry.
    soundClock += 300;
    Send(window, WM_MOUSEMOVE);
    Send(Button(4), WM_MOUSEMOVE);
    EXPECT_EQ(played, (std::vector<const void*>{Hover(), Hover(), Hover(), Hover()}));
    // A press plays at once, even while a hover sound plays.
    Send(window, WM_COMMAND, MAKEWPARAM(menu::kGameStart, BN_CLICKED),
         reinterpret_cast<LPARAM>(Button(0)));
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(played.back(), Click());
}

TEST_F(MenuSounds, MKeyMutesForTheRestOfTheRun)
{
    Send(Button(1), WM_MOUSEMOVE);
    ASSERT_EQ(played.size(), 1u);
    Send(Button(1), WM_KEYDOWN, 'M', 1);
    // What plays stops; nothing plays after.
    EXPECT_EQ(played, (std::vector<const void*>{Hover(), nullptr}));
    soundClock += 1000;
    Send(Button(2), WM_MOUSEMOVE);
    Send(window, WM_COMMAND, MAKEWPARAM(menu::kGameStart, BN_CLICKED),
         reinterpret_cast<LPARAM>(Button(0)));
    EXPECT_EQ(played.size(), 2u);
    EXPECT_TRUE(menu.buttons[2].highlighted); // the menu itself goes on
}

// A German player's own click (lang/de/sounds): it wins over the disc's; the hover stays the
// disc's.
class MenuSoundsGerman : public MenuSounds {
protected:
    void SetUp() override
    {
        CreateDirectoryA((folder / "lang").c_str(), nullptr);
        CreateDirectoryA((folder / "lang\\de").c_str(), nullptr);
        CreateDirectoryA((folder / "lang\\de\\sounds").c_str(), nullptr);
        WriteWholeFile(folder / "lang\\de\\sounds\\click.wav", MakeWav(1, 8, 8000, 400));
        texts.tag = "de";
        MenuSounds::SetUp();
    }
};

TEST_F(MenuSoundsGerman, ALanguagesOwnSoundWins)
{
    ASSERT_TRUE(SoundsRead());
    EXPECT_EQ(menu.sounds.click.milliseconds, 50u);
    EXPECT_EQ(menu.sounds.hover.milliseconds, 200u);
}

// A player faster than the timer: the first entry reads the sounds and plays.
class MenuSoundsFirstUse : public MenuSounds {
protected:
    void SetUp() override
    {
        soundsAtFirstUse = true;
        MenuSounds::SetUp();
    }
};

TEST_F(MenuSoundsFirstUse, TheFirstEntryReadsAndPlays)
{
    EXPECT_TRUE(menu.sounds.hover.bytes.empty());
    Send(Button(1), WM_MOUSEMOVE);
    ASSERT_EQ(menu.sounds.hover.milliseconds, 200u);
    EXPECT_EQ(played, std::vector<const void*>{Hover()});
}

class MenuDamagedClick : public MenuSounds {
protected:
    void SetUp() override
    {
        clickBytes = MakeWav(1, 8, 8000, 100).substr(0, 30); // cut short
        MenuSounds::SetUp();
    }
};

TEST_F(MenuDamagedClick, IsSilenceAndNoBox)
{
    MessageBoxAnswerer answerer({IDOK});
    Send(Button(1), WM_MOUSEMOVE);
    Send(window, WM_COMMAND, MAKEWPARAM(menu::kGameStart, BN_CLICKED),
         reinterpret_cast<LPARAM>(Button(0)));
    // The hover sound plays (the positive sign), the damaged click never does.
    EXPECT_EQ(played, std::vector<const void*>{Hover()});
    EXPECT_TRUE(menu.sounds.click.bytes.empty());
    EXPECT_TRUE(answerer.Boxes().empty());
    EXPECT_FALSE(menu.HasEnded());
}

// A machine without a sound device: nothing is read or played, and the menu goes on.
class MenuSoundsNoDevice : public MenuSounds {
protected:
    void SetUp() override
    {
        soundDevices = NoSoundDevice;
        MenuSounds::SetUp();
    }
};

TEST_F(MenuSoundsNoDevice, PlaysNothingAndGoesOn)
{
    Send(Button(1), WM_MOUSEMOVE);
    EXPECT_TRUE(menu.sounds.hover.bytes.empty());
    Send(window, WM_COMMAND, MAKEWPARAM(menu::kGameStart, BN_CLICKED),
         reinterpret_cast<LPARAM>(Button(0)));
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(menu.buttons[1].highlighted); // the pointer's entry took effect
}

class MenuSoundsOff : public MenuSounds {
protected:
    void SetUp() override
    {
        moreSettings = "Sounds=0\r\n";
        MenuSounds::SetUp();
    }
};

TEST_F(MenuSoundsOff, ByThePublisherPlaysNothing)
{
    Send(Button(1), WM_MOUSEMOVE);
    Send(window, WM_COMMAND, MAKEWPARAM(menu::kGameStart, BN_CLICKED),
         reinterpret_cast<LPARAM>(Button(0)));
    EXPECT_TRUE(menu.buttons[1].highlighted || GetFocus() == Button(1));
    EXPECT_TRUE(played.empty());
}

// High contrast: the system's colours, set for the test and put back after it.
class MenuHighContrast : public MenuWindow {
protected:
    static constexpr int kElements[] = {COLOR_BTNFACE,       COLOR_BTNTEXT, COLOR_HIGHLIGHT,
                                        COLOR_HIGHLIGHTTEXT, COLOR_WINDOW,  COLOR_GRAYTEXT};
    static constexpr COLORREF kColors[] = {RGB(0, 0, 128), RGB(255, 255, 0),
                                           RGB(0, 160, 0), RGB(255, 255, 255),
                                           RGB(40, 0, 40), RGB(128, 128, 128)};
    void SetUp() override
    {
        for (size_t i = 0; i < std::size(kElements); ++i)
            saved[i] = GetSysColor(kElements[i]);
        ASSERT_TRUE(SetSysColors(6, kElements, kColors));
        contrastOn = true;
        MenuWindow::SetUp();
    }
    void TearDown() override
    {
        MenuWindow::TearDown();
        contrastOn = false;
        SetSysColors(6, kElements, saved);
        Settle();
    }
    // A button drawn with a face into a canvas of its size.
    struct Drawn {
        std::unique_ptr<DibCanvas> canvas;
        bool Has(COLORREF color) const
        {
            const DWORD want =
                (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
            for (int i = 0; i < canvas->width * canvas->height; ++i)
                if ((canvas->pixels[i] & 0xFFFFFF) == want)
                    return true;
            return false;
        }
        COLORREF At(int x, int y) const
        {
            const DWORD p = canvas->At(x, y);
            return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    };
    Drawn Draw(int n, OCSkinButton::Face face)
    {
        OCSkinButton& button = menu.buttons[n];
        Drawn drawn{std::make_unique<DibCanvas>(button.drawWidth, button.drawHeight)};
        button.Draw(drawn.canvas->dc, face);
        return drawn;
    }
    COLORREF saved[6] = {};
};

TEST_F(MenuHighContrast, NamesInTheSystemsColoursAtEachScale)
{
    ASSERT_TRUE(menu.highContrast);
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        RECT suggested = {0, 0, 430 * dpi / 96, 330 * dpi / 96};
        Send(window, 0x02E0, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        ASSERT_EQ(menu.buttons[2].drawWidth, 60 * dpi / 96); // places and sizes as the pictures'
        // The background: the window's colour, no picture.
        DibCanvas back(8, 8);
        SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(back.dc), 0);
        EXPECT_EQ(back.At(4, 4), 0x280028u);
        // A button neither focused nor under the pointer: face, frame and name.
        ASSERT_NE(GetFocus(), Button(2));
        const Drawn normal = Draw(2, OCSkinButton::Face::Normal);
        EXPECT_EQ(normal.At(1, 1), kColors[0]);
        EXPECT_EQ(normal.At(0, 0), kColors[1]);
        EXPECT_TRUE(normal.Has(kColors[1])) << "the name in the button text's colour";
        EXPECT_FALSE(normal.Has(Color(2, 1))) << "a picture drawn";
        // Under the pointer, with the focus: highlight colours and a focus rectangle.
        Send(Button(2), WM_MOUSEMOVE);
        ASSERT_EQ(GetFocus(), Button(2));
        const Drawn lit = Draw(2, OCSkinButton::Face::Highlighted);
        EXPECT_EQ(lit.At(1, 1), kColors[2]);
        const int inset = menu.buttons[2].drawHeight >= 24 ? 3 : 2;
        EXPECT_EQ(lit.At(inset, menu.buttons[2].drawHeight / 2), kColors[3]);
        EXPECT_EQ(lit.At(inset + 1, menu.buttons[2].drawHeight / 2), kColors[3]);
        // Off it again, and the focus back where the next round expects it.
        Send(window, WM_MOUSEMOVE);
        SetFocus(Button(1));
        Settle(&menu);
        // A name too long for one line: drawn all the same (smaller, in two lines or cut),
        // its letters inside the frame.
        for (const wchar_t* name :
             {L"A NAME FAR TOO LONG FOR ITS BUTTON", L"ONEWORDFARTOOLONGFORANYBUTTONTOHOLD"}) {
            menu.buttons[2].name = name;
            const Drawn crowded = Draw(2, OCSkinButton::Face::Normal);
            bool letters = false;
            for (int y = 2; y < menu.buttons[2].drawHeight - 2; ++y)
                for (int x = 6; x < menu.buttons[2].drawWidth - 6; ++x)
                    letters = letters || crowded.At(x, y) == kColors[1];
            EXPECT_TRUE(letters) << "a long name was not drawn";
        }
        // The focus alone, as at the start (drawn as Normal: the keyboard's cues are hidden
        // then): the highlight colours too, as its focus rectangle says.
        const Drawn focused = Draw(1, OCSkinButton::Face::Normal);
        EXPECT_EQ(focused.At(1, 1), kColors[2]);
    }
}

TEST_F(MenuHighContrast, FollowsTheSettingWhileOpen)
{
    // Turned off: the pictures again, the background too.
    contrastOn = false;
    Send(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST);
    EXPECT_FALSE(menu.highContrast);
    EXPECT_FALSE(menu.buttons[1].contrast);
    menu.buttons[1].Draw(DibCanvas(60, 20).dc, OCSkinButton::Face::Normal);
    EXPECT_EQ(Face(menu.buttons[1]), Color(1, 1));
    // On again, and new colours while on: the next drawing takes them.
    contrastOn = true;
    Send(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST);
    EXPECT_TRUE(menu.buttons[1].contrast);
    const int face[] = {COLOR_BTNFACE};
    const COLORREF red[] = {RGB(200, 0, 0)};
    ASSERT_TRUE(SetSysColors(1, face, red));
    Settle(&menu);
    EXPECT_EQ(Draw(4, OCSkinButton::Face::Normal).At(1, 1), red[0]);
}

// The menu in the player's language. Wine takes the interface language from the process's
// locale, so each case runs in a CTest entry of its own with that locale (menu_language_*),
// and first checks it got it.
#include "MenuDriver.h"
#include "core/RgbPicture.h"

#include <gtest/gtest.h>

namespace {

// UTF-16 from UTF-8 source text (the compiler writes other literals in code page 932).
std::wstring U(const char* utf8)
{
    // The length -1 makes the call convert the closing zero as well, so the text and its end must
    // fit in 512 UTF-16 units together.
    wchar_t wide[512] = {};
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 512);
    return wide;
}

// Joins the two ISO names of the interface language into a tag such as "de-AT". Each test asserts
// it first, so a run under another locale stops before a menu is started and is not mistaken for a
// wrong translation.
std::string PlayerTag()
{
    // The interface language is a LANGID, while GetLocaleInfoA wants an LCID, hence the added sort
    // order.
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    char language[16] = {}, region[16] = {};
    GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, language, sizeof(language));
    GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, region, sizeof(region));
    return std::string(language) + "-" + region;
}

// Opens with a UTF-8 byte order mark and a line starting with a semicolon, so a test that finds
// the German title also shows that neither spoils the reading. The %s receives the Title value,
// and the program adds the version: "Abenteuer für Äpfel – Installation (Ver.1.0)".
const std::string kGermanPack = u8"\xEF\xBB\xBF; Deutsch\r\n"
                                u8"Title=Abenteuer für Äpfel\r\n"
                                u8"TitleFormat=%s – Installation\r\n"
                                u8"DirectXQuestion=Möchten Sie DirectX installieren?\r\n"
                                u8"DirectXQuestionCaption=Einrichtung\r\n"
                                u8"ExitButton=Beenden\r\n";
// Has neither a byte order mark nor a picture folder beside it, unlike the German pack: the words
// change and the disc's own pictures stay.
const std::string kKoreanPack = u8"Title=모험\r\n"
                                u8"TitleFormat=%s 설치 프로그램\r\n"
                                u8"DirectXQuestion=DirectX를 설치하시겠습니까?\r\n"
                                u8"DirectXQuestionCaption=설치\r\n"
                                u8"ExitButton=끝내기\r\n";
// Neither colour equals any PictureColor value, so one pixel tells the pack's EXIT from the
// disc's, which is RGB(200, 60, 160) at rest and RGB(200, 120, 160) highlighted.
const COLORREF kGermanExit = RGB(250, 200, 0);
const COLORREF kGermanExitHover = RGB(250, 120, 0);

// Closes the menu and waits for its program to end (its clean-up done).
void EndMenu(HWND menu)
{
    // The process is opened before the close is posted. Afterwards it might already be gone, and
    // its id could no longer be turned into a handle to wait on.
    DWORD id = 0;
    GetWindowThreadProcessId(menu, &id);
    const HANDLE copy = OpenProcess(SYNCHRONIZE, FALSE, id);
    PostMessageA(menu, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(WaitForSingleObject(copy, 30000), WAIT_OBJECT_0);
    CloseHandle(copy);
}

// The menu window titled so (UTF-16), once it shows; null after 30 s without.
HWND MenuTitled(const std::wstring& title)
{
    // Kept outside the lambda so that the last search result survives the wait.
    HWND menu = nullptr;
    WaitUntil(
        [&] {
            menu = FindWindowW(L"#32770", title.c_str());
            return menu && IsWindowVisible(menu);
        },
        30000);
    // The window is tested once more because the wait's own result is not kept: one that was found
    // but is still hidden counts as no menu.
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// The menu of a disc with the packs, its title read back in UTF-16, its DirectX question
// asked and answered No; then EXIT.
struct Seen {
    std::wstring title, exitName, question, caption;
    COLORREF exitPixel = 0, exitHoverPixel = 0;
};
// Plays one whole run and returns what was seen, leaving the judgement to the caller. It uses
// EXPECT because gtest's ASSERT macros need a function that returns void. Without a menu the
// result comes back with empty strings and zero colours, so the caller's own comparisons fail too.
Seen RunWithPacks(DiscOptions options, const std::wstring& expectedTitle)
{
    EXPECT_TRUE(ParkPointer());
    Disc disc(options);
    // Stands ready before the program starts, and answers No so that the DirectX question ends
    // without an installation.
    MessageBoxAnswerer answerer({IDNO}, 0);
    // With false the constructor does not look for the menu: MenuRun searches by a code page 932
    // title, which cannot spell the German or Korean ones. Its process handle therefore stays
    // null, and its destructor ends any install.exe dialog that is left over.
    MenuRun run(disc.Folder(), "", disc.records.Path(), false);
    Seen seen;
    HWND menu = MenuTitled(expectedTitle);
    EXPECT_NE(menu, nullptr) << "no menu titled as the pack says";
    if (!menu)
        return seen;
    wchar_t text[256] = {};
    GetWindowTextW(menu, text, 256);
    seen.title = text;
    seen.exitName = ReadAccessible(GetDlgItem(menu, kExit)).name;
    RECT r;
    GetWindowRect(GetDlgItem(menu, kExit), &r);
    const POINT exit = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The wait ends on either known colour, not just the pack's, so the wrong picture is returned
    // at once for the caller to compare. Other colours mean that the face is not drawn yet.
    WaitUntil(
        [&] {
            HDC screen = GetDC(nullptr);
            seen.exitPixel = GetPixel(screen, exit.x, exit.y);
            ReleaseDC(nullptr, screen);
            return seen.exitPixel == kGermanExit || seen.exitPixel == PictureColor(4, 1);
        },
        10000);
    // Under the pointer: the highlighted picture, looked up in the language's folder first.
    SendMessageA(GetDlgItem(menu, kExit), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // The pointer itself stays parked and only the message reached the button. The pixel read is
    // still the button's centre on the screen, not the point (5, 5) named in the message.
    WaitUntil(
        [&] {
            HDC screen = GetDC(nullptr);
            seen.exitHoverPixel = GetPixel(screen, exit.x, exit.y);
            ReleaseDC(nullptr, screen);
            return seen.exitHoverPixel == kGermanExitHover ||
                   seen.exitHoverPixel == PictureColor(4, 2);
        },
        10000);
    GetWindowRect(GetDlgItem(menu, kDirectX), &r);
    SetForegroundWindow(menu);
    // Posted rather than sent: a sent command would hold this thread until its handler returned,
    // instead of letting it go on to wait for the box.
    PostMessageA(menu, WM_COMMAND, MAKEWPARAM(kDirectX, BN_CLICKED), 0);
    EXPECT_TRUE(answerer.WaitForBoxes(1, 30000));
    // After a timeout there may be no box to index. The failed expectation above is recorded, and
    // the run still goes on to close the menu.
    if (!answerer.Boxes().empty()) {
        seen.question = answerer.Boxes()[0].wideText;
        seen.caption = answerer.Boxes()[0].wideCaption;
    }
    // A modal box keeps its owner disabled, so an enabled menu means that the box has gone and the
    // close below can be handled.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(menu) != FALSE; }, 20000));
    EndMenu(menu);
    return seen;
}

// The disc has German words with two EXIT pictures and Korean words alone. The pictures have the
// size of the disc's own EXIT, 70 by 22, so the pixel at its centre can be compared either way.
DiscOptions WithPacks()
{
    DiscOptions options;
    options.extraEntries["lang\\de.txt"] = kGermanPack;
    options.extraEntries["lang\\de\\exit_01.png"] = SolidPng(kButtonSize[4], kGermanExit);
    options.extraEntries["lang\\de\\exit_02.png"] = SolidPng(kButtonSize[4], kGermanExitHover);
    options.extraEntries["lang\\ko.txt"] = kKoreanPack;
    return options;
}

// What the players read (outside the checks: their names go into messages in code page 932).
const std::wstring kArabicTitle = U(u8"مغامرة (Ver.1.0)");
const std::wstring kArabicQuestion = U(u8"هل تريد تثبيت DirectX؟");
// For a pack that gives only a title format: the disc's own title "Quest" goes through "%s –
// Installation", and the version follows.
const std::wstring kGermanLatinTitle = U(u8"Quest – Installation (Ver.1.0)");
const std::wstring kGermanTitle = U(u8"Abenteuer für Äpfel – Installation (Ver.1.0)");
const std::wstring kGermanQuestion = U(u8"Möchten Sie DirectX installieren?");
const std::wstring kKoreanTitle = U(u8"모험 설치 프로그램 (Ver.1.0)");
const std::wstring kKoreanExit = U(u8"끝내기");
const std::wstring kKoreanQuestion = U(u8"DirectX를 설치하시겠습니까?");
const std::wstring kKoreanCaption = U(u8"설치");

} // namespace

TEST(LanguageDeAT, AnAustrianPlayerGetsTheGermanPack)
{
    ASSERT_EQ(PlayerTag(), "de-AT") << "the locale de_AT.UTF-8 did not reach Wine";
    // No de-AT pack: the language alone, de, with its own EXIT picture.
    const Seen seen = RunWithPacks(WithPacks(), kGermanTitle);
    EXPECT_EQ(seen.title, kGermanTitle);
    EXPECT_EQ(seen.exitName, L"Beenden");
    EXPECT_EQ(seen.exitPixel, kGermanExit);
    EXPECT_EQ(seen.exitHoverPixel, kGermanExitHover);
    EXPECT_EQ(seen.question, kGermanQuestion);
    EXPECT_EQ(seen.caption, L"Einrichtung");
}

TEST(LanguageDeAT, OnWindows98APackMustFitTheSystemsCodePage)
{
    ASSERT_EQ(PlayerTag(), "de-AT") << "the locale de_AT.UTF-8 did not reach Wine";
    // Wine reads the Windows version to imitate from this key for programs named install.exe
    // alone, and does so as they start. The value must therefore be set before RunWithPacks, and
    // the test's own process keeps its version.
    ScopedRegKey win98(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\install.exe");
    win98.SetString("Version", "win98");
    const struct {
        const char* what;
        std::string pack;
        std::wstring title;
    } cases[] = {
        {"German in code page 1252", u8"TitleFormat=%s – Installation\r\n", kGermanLatinTitle},
        // A character code page 1252 lacks: the whole pack gives way to the built-in words.
        {"an arrow code page 1252 lacks", u8"TitleFormat=%s → Installation\r\n",
         L"Quest Setup (Ver.1.0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiscOptions options;
        // Plain ASCII, so that the pack's format alone decides whether the title fits code page
        // 1252. The disc's usual title has katakana, which that code page lacks.
        options.title = "Quest";
        options.extraEntries["lang\\de.txt"] = c.pack;
        const Seen seen = RunWithPacks(options, c.title);
        // Not a mere repeat of the search: when no menu was found the returned title is empty and
        // this fails as well, under the name of the case.
        EXPECT_EQ(seen.title, c.title);
    }
}

TEST(LanguageKo, AKoreanPlayerReadsKorean)
{
    ASSERT_EQ(PlayerTag(), "ko-KR") << "the locale ko_KR.UTF-8 did not reach Wine";
    const Seen seen = RunWithPacks(WithPacks(), kKoreanTitle);
    EXPECT_EQ(seen.title, kKoreanTitle);
    EXPECT_EQ(seen.exitName, kKoreanExit);
    EXPECT_EQ(seen.exitPixel, PictureColor(4, 1)); // the pack brings no pictures
    EXPECT_EQ(seen.question, kKoreanQuestion);
    EXPECT_EQ(seen.caption, kKoreanCaption);
}

TEST(LanguageKo, ADiscWithoutTheLanguageTakesItsDefaultArabicReadRightToLeft)
{
    ASSERT_EQ(PlayerTag(), "ko-KR") << "the locale ko_KR.UTF-8 did not reach Wine";
    DiscOptions options;
    options.extraSettings = "Language=ar\r\n";
    // The bare %s makes the title the Arabic word alone, followed by the version. The disc has no
    // Korean pack, so the Language setting decides.
    options.extraEntries["lang\\ar.txt"] =
        u8"Title=مغامرة\r\nTitleFormat=%s\r\nDirectXQuestion=هل تريد تثبيت DirectX؟\r\n";
    // Run step by step rather than through RunWithPacks, because the window's extended style can
    // only be read while the menu is still open.
    Disc disc(options);
    MessageBoxAnswerer answerer({IDNO}, 0);
    MenuRun run(disc.Folder(), "", disc.records.Path(), false);
    HWND menu = MenuTitled(kArabicTitle);
    ASSERT_NE(menu, nullptr);
    // The title reads right to left.
    EXPECT_TRUE(GetWindowLongW(menu, GWL_EXSTYLE) & WS_EX_RTLREADING);
    PostMessageA(menu, WM_COMMAND, MAKEWPARAM(kDirectX, BN_CLICKED), 0);
    ASSERT_TRUE(answerer.WaitForBoxes(1, 30000));
    EXPECT_EQ(answerer.Boxes()[0].wideText, kArabicQuestion);
    // Only an enabled menu has finished with the question, so EndMenu must wait for this.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(menu) != FALSE; }, 20000));
    EndMenu(menu);
}

TEST(LanguageJa, PacksForOthersLeaveAJapanesePlayerInJapanese)
{
    ASSERT_EQ(PlayerTag(), "ja-JP");
    const Seen seen = RunWithPacks(
        WithPacks(), L"E2E\u30B2\u30FC\u30E0 \u30A4\u30F3\u30B9\u30C8\u30FC\u30E9\u30FC (Ver.1.0)");
    EXPECT_EQ(seen.exitPixel, PictureColor(4, 1));
    // Neither the German nor the Korean pack may be taken for a Japanese player when the disc
    // names no default, so the question is the program's own.
    EXPECT_EQ(seen.question, Wide932("DirectXをインストールしますか？"));
}

TEST(LanguageEn, AnEnglishPlayerFallsBackToTheDiscsDefaultLanguage)
{
    ASSERT_EQ(PlayerTag(), "en-US") << "the locale en_US.UTF-8 did not reach Wine";
    // No English pack; the disc names German as its default.
    DiscOptions options = WithPacks();
    options.extraSettings = "Language=de\r\n";
    const Seen seen = RunWithPacks(options, kGermanTitle);
    // The words are German although the player's tag is en-US, which shows that the Language
    // setting was followed and not the built-in English.
    EXPECT_EQ(seen.question, kGermanQuestion);
}

TEST(LanguageEn, ADamagedPackIsReportedAndTheBuiltInWordsServe)
{
    ASSERT_EQ(PlayerTag(), "en-US") << "the locale en_US.UTF-8 did not reach Wine";
    // Each pack breaks one rule. The byte E9 opens a three-byte UTF-8 sequence, but a carriage
    // return follows it. "just words" has no equals sign. The last value has 3000 bytes where 2048
    // are allowed.
    const struct {
        const char* what;
        std::string pack;
    } cases[] = {
        {"invalid UTF-8", "Title=Caf\xE9\r\n"},
        {"a line without a key", "Title=x\r\njust words\r\n"},
        {"a value past 2 KiB", "Title=" + std::string(3000, 'x') + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiscOptions options;
        options.extraEntries["lang\\en.txt"] = c.pack;
        Disc disc(options);
        // First the damaged-data box, then the menu with the built-in English words.
        MessageBoxAnswerer answerer({IDOK, IDNO}, 0);
        // Searches for the built-in English title, so finding the menu already proves that no word
        // of the pack was used. In the second case "Title=x" is valid and stands before the bad
        // line, yet the title must not become x.
        MenuRun run(disc);
        ASSERT_NE(run.Menu(), nullptr) << "no menu titled " << disc.WindowTitle();
        ASSERT_GE(answerer.Boxes().size(), 1u);
        const std::wstring box = answerer.Boxes()[0].wideText;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the box begins with these words. The code's digits are left open.
        EXPECT_EQ(box.rfind(L"An error has occurred.\nCode 0x", 0), 0u);
        EXPECT_NE(box.find(L": The data could not be unpacked: the disc is damaged."),
                  std::wstring::npos);
        PostMessageA(run.Menu(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(run.WaitForEnd(), 0);
    }
}

TEST(LanguageEn, AFormatThatWantsOtherArgumentsIsLeftOut)
{
    ASSERT_EQ(PlayerTag(), "en-US") << "the locale en_US.UTF-8 did not reach Wine";
    // The pack's title format takes a number where the program passes text: the built-in
    // format stays, the pack's other words are used.
    DiscOptions options;
    options.extraEntries["lang\\en.txt"] =
        "TitleFormat=%d games\r\nDirectXQuestion=Install DirectX now?\r\n";
    // The expected title ends in the built-in "Setup", while the question below is the pack's. One
    // unusable format costs only itself, unlike a damaged pack, which is dropped whole.
    const Seen seen = RunWithPacks(options, L"E2E\u30B2\u30FC\u30E0 Setup (Ver.1.0)");
    EXPECT_EQ(seen.question, L"Install DirectX now?");
}

TEST(LanguageDeAT, ADocumentNoProgramOpensIsSaidInGerman)
{
    ASSERT_EQ(PlayerTag(), "de-AT") << "the locale de_AT.UTF-8 did not reach Wine";
    DiscOptions options = WithPacks();
    // The doubled backslash puts a backslash and an n into the pack, not a line break. The
    // expected text further down has a real break there, so the program must convert it.
    options.extraEntries["lang\\de.txt"] =
        kGermanPack + u8"ExtraChooseProgram=Kein Programm öffnet diese Art von Datei: %s\\n"
                      u8"Programm auswählen?\r\n";
    // Adds a button of the disc's own that opens a document. Its pictures doc_01.png to doc_03.png
    // are made in the loop below.
    options.extraSettings = "[Button1]\r\nPictures=doc\r\nX=10\r\nY=10\r\nOpen=orphan.odt\r\n";
    for (int state = 1; state <= 3; ++state)
        options.extraEntries["doc_0" + std::to_string(state) + ".png"] =
            SolidPng({60, 20}, RGB(10, 120, 10));
    Disc disc(options);
    // Written beside install.exe after the disc is built, not packed into install.pak, since the
    // button opens it from the folder.
    WriteWholeFile(disc.Folder() + "\\orphan.odt", "no program for this");
    MenuRun run(disc.Folder(), "", disc.records.Path(), false);
    HWND menu = MenuTitled(kGermanTitle);
    ASSERT_NE(menu, nullptr);
    MessageBoxAnswerer answerer({IDNO}, 0);
    // 1100 is the command id that [Button1] answers to.
    PostMessageA(menu, WM_COMMAND, MAKEWPARAM(1100, BN_CLICKED), 0);
    ASSERT_TRUE(answerer.WaitForBoxes(1, 30000));
    // Outside the check: its text goes into messages in code page 932.
    const std::wstring expected =
        U(u8"Kein Programm öffnet diese Art von Datei: orphan.odt\nProgramm auswählen?");
    EXPECT_EQ(answerer.Boxes()[0].wideText, expected);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(menu) != FALSE; }, 20000));
    EndMenu(menu);
}

namespace {

// The words' pure colour on the screen or in a picture, inside a box: its bounding box and the
// letters (solid blocks in the tests' font) along its middle row.
struct WordsSeen {
    // The minimums start huge and the maximums at -1, so the first matching pixel replaces all
    // four. With count 0 they hold no box at all.
    int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, letters = 0;
};

// Counts exact matches only, so softened edge pixels of a letter are ignored. It reads through the
// callback, which lets a screen capture and a decoded picture be measured by the same rule.
template <typename PixelAt> // PixelAt(x, y) -> 0xRRGGBB
WordsSeen SeeWords(int width, int height, DWORD color, PixelAt at)
{
    WordsSeen s;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) != color)
                continue;
            ++s.count;
            s.left = std::min(s.left, x);
            s.right = std::max(s.right, x);
            s.top = std::min(s.top, y);
            s.bottom = std::max(s.bottom, y);
        }
    }
    const int middle = (s.top + s.bottom) / 2;
    // A letter is counted where a matching pixel has no matching neighbour on its left: the row ".
    // X X . X" gives 2. Without any match the middle row would lie far outside the picture, so
    // count is tested before a pixel is read.
    for (int x = 0; s.count && x < width; ++x)
        s.letters += at(x, middle) == color && (x == 0 || at(x - 1, middle) != color);
    return s;
}

// The same colours as Color and HoverColor in the [Words] settings below, in the order 0xRRGGBB
// that SeeWords compares, not as a COLORREF.
const DWORD kWords = 0xF0E0D0, kWordsHover = 0x20D040;

} // namespace

TEST(LanguageDeAT, TheGermanWordsOverOneFaceAtEveryScale)
{
    ASSERT_EQ(PlayerTag(), "de-AT") << "the locale de_AT.UTF-8 did not reach Wine";
    DiscOptions options = WithPacks();
    options.extraEntries["lang\\de.txt"] = kGermanPack + "InstallButton=INSTALLIEREN\r\n";
    options.extraEntries["fonts\\blocks.ttf"] = ReadWholeFile(ModuleFolder() + "\\blocks.ttf");
    options.extraSettings = "[Words]\r\nFont=fonts\\blocks.ttf\r\nSize=8\r\nColor=#F0E0D0\r\n"
                            "HoverColor=#20D040\r\n";
    Disc disc(options);
    WordsSeen at100;
    // 96 must come first: its measurements are kept in at100, against which the doubled scale and
    // later the preview are checked.
    for (const DWORD dpi : {96u, 192u}) {
        SCOPED_TRACE(dpi);
        // Must be in place before the menu starts, as the program takes its scale from it. The
        // registry value is passed as the four raw bytes of the DWORD.
        const ScopedRegValue screen(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels",
                                    REG_DWORD,
                                    std::string(reinterpret_cast<const char*>(&dpi), sizeof(dpi)));
        ASSERT_TRUE(ParkPointer());
        MenuRun run(disc.Folder(), "", disc.records.Path(), false);
        HWND menu = MenuTitled(kGermanTitle);
        ASSERT_NE(menu, nullptr);
        RECT r;
        GetWindowRect(GetDlgItem(menu, kInstall), &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        // INSTALL is 96 pixels wide at 96 dpi and 96 * 192 / 96 = 192 at 192 dpi. A menu that
        // ignored the setting stops here.
        ASSERT_EQ(w, kButtonSize[1].cx * static_cast<int>(dpi) / 96);
        // The screen inside INSTALL, once its words are there.
        WordsSeen seen;
        // Copies the whole button at once and measures the copy, so all pixels belong to one
        // moment. INSTALLIEREN has 12 letters, and any other count means that the words are not
        // fully drawn. The last look stays in seen for the message and the size checks.
        const auto look = [&](DWORD color) {
            DibCanvas capture(w, h);
            HDC dc = GetDC(nullptr);
            BitBlt(capture.dc, 0, 0, w, h, dc, r.left, r.top, SRCCOPY);
            ReleaseDC(nullptr, dc);
            seen = SeeWords(w, h, color, [&](int x, int y) { return capture.At(x, y); });
            return seen.letters == 12;
        };
        EXPECT_TRUE(WaitUntil([&] { return look(kWords); }, 10000))
            << seen.letters << " letters of INSTALLIEREN, not 12";
        if (dpi == 96) {
            at100 = seen;
        } else {
            // Twice the scale must give twice the height, give or take two pixels of rounding.
            EXPECT_NEAR(seen.bottom - seen.top, 2 * (at100.bottom - at100.top), 2);
        }
        // Under the pointer: the hover colour.
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EXPECT_TRUE(WaitUntil([&] { return look(kWordsHover); }, 10000))
            << "no words in the hover colour under the pointer";
        ParkPointer();
        EndMenu(menu);
    }

    // preview writes them in the same place (the pointer away: the normal colour).
    ScopedTempFolder out("preview");
    const ProcessResult tool =
        RunProcess("\"" + ModuleFolder() + "\\paktool.exe\" preview \"" + disc.Folder() +
                       "\" --state not-installed --lang de-AT -o \"" + (out / "menu.png") + "\"",
                   out.Path());
    ASSERT_TRUE(tool.ended);
    ASSERT_EQ(tool.exitCode, 0u);
    const picture::RgbPicture preview = picture::DecodePicture(ReadWholeFile(out / "menu.png"));
    const int left = 245, top = 173; // INSTALL's place
    const WordsSeen drawn =
        SeeWords(kButtonSize[1].cx, kButtonSize[1].cy, kWords, [&](int x, int y) {
            // Three bytes to a pixel and no padding between rows. With a width of 420, the
            // button's first pixel is at (173 * 420 + 245) * 3 = 218715. The bytes are then joined
            // into the 0xRRGGBB form of kWords.
            const uint8_t* p =
                &preview.rgb[(static_cast<size_t>(top + y) * preview.width + left + x) * 3];
            return static_cast<DWORD>((p[0] << 16) | (p[1] << 8) | p[2]);
        });
    EXPECT_EQ(drawn.letters, 12);
    // Both sides count from the button's own corner, so the preview's edges can be compared
    // directly with those seen on the screen at 96 dpi.
    EXPECT_NEAR(drawn.left, at100.left, 2);
    EXPECT_NEAR(drawn.right, at100.right, 2);
    EXPECT_NEAR(drawn.top, at100.top, 2);
    EXPECT_NEAR(drawn.bottom, at100.bottom, 2);
}

// The player's boxes and the dialog's placement, in-process.
#include "ui/OCDialog.h"
#include "ui/DisplayText.h"
#include "ui/Prompts.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(Prompts, ErrorBoxShowsTheCodeAndTheExactText)
{
    // Must exist before the box opens: ShowError does not return until its watcher thread has
    // pressed OK.
    MessageBoxAnswerer answerer({IDOK});
    // Set after the answerer is made, as starting a thread may change the last error. The box
    // shows it as "Code 0x2".
    SetLastError(2);
    const OCErrorException error("ＣＧファイルフォーマット : broken\n");
    ShowError(nullptr, error, OCTexts(true));
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    const ShownBox box = answerer.Boxes()[0];
    EXPECT_EQ(box.text, "エラーが発生しました。\nCode 0x2 :ＣＧファイルフォーマット : broken\n");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
}

TEST(Prompts, FileBoxPutsTheNameToThePlayerAndReturnsTheAnswer)
{
    const struct {
        int button;
        OCOpenPrompt::Answer answer;
    } cases[] = {{IDABORT, OCOpenPrompt::Answer::Abort},
                 {IDRETRY, OCOpenPrompt::Answer::Retry},
                 {IDIGNORE, OCOpenPrompt::Answer::Ignore}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        MessageBoxAnswerer answerer({c.button});
        const OCTexts texts(true);
        OCFileBoxPrompt prompt(texts);
        EXPECT_EQ(prompt.CannotOpen("install.ini"), c.answer);
        // One box even for Retry: the prompt hands the answer back and does not ask again itself.
        ASSERT_EQ(answerer.Boxes().size(), 1u);
        const ShownBox box = answerer.Boxes()[0];
        EXPECT_EQ(box.caption, "読み込みエラー");
        EXPECT_EQ(box.text, "ファイル install.ini が開けません。");
        EXPECT_EQ(box.buttons, (std::vector<int>{IDABORT, IDRETRY, IDIGNORE}));
    }
}

TEST(OCDialog, CenteredPositionRoundsXToEightAndClampsAtZero)
{
    const struct {
        RECT window, reference;
        POINT expected;
    } cases[] = {
        {{0, 0, 420, 300}, {0, 0, 1024, 768}, {304, 234}},       // 302 + 4 = 306 -> 304
        {{0, 0, 640, 480}, {0, 0, 1024, 768}, {192, 144}},       // already a multiple of 8
        {{0, 0, 100, 100}, {0, 0, 108, 100}, {8, 0}},            // 4 + 4: a half rounds up
        {{0, 0, 100, 100}, {0, 0, 106, 100}, {0, 0}},            // 3 + 4 = 7 -> 0
        {{50, 60, 150, 160}, {1000, 0, 1300, 300}, {1104, 100}}, // over a reference elsewhere
        {{0, 0, 2000, 1000}, {0, 0, 1024, 768}, {0, 0}},         // larger than the reference
    };
    for (const auto& c : cases) {
        // The window counts by its size, not its position. For the fifth case, x = 1000 + (300 -
        // 100) / 2 = 1100, plus 4 gives 1104, a multiple of 8 already. y is centered without
        // rounding. The last case would be negative and becomes 0.
        const POINT p = CenteredPosition(c.window, c.reference);
        EXPECT_EQ(p.x, c.expected.x) << c.reference.right;
        EXPECT_EQ(p.y, c.expected.y) << c.reference.right;
    }
}

TEST(DisplayText, ALabelShownAlreadyIsRepaintedWithItsNewWords)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND label = CreateWindowExA(0, "STATIC", "old", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, parent,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    // Paints both windows now, so nothing is left to repaint. The ASSERT below confirms it;
    // otherwise the final check could pass on the first paint still pending.
    UpdateWindow(parent);
    UpdateWindow(label);
    ASSERT_FALSE(GetUpdateRect(label, nullptr, FALSE));
    SetWindowWideText(label, L"12 MB of 300 MB checked");
    // No message loop runs in between, so the repaint request is still waiting to be seen here.
    EXPECT_TRUE(GetUpdateRect(label, nullptr, FALSE)) << "the old words would stay on the screen";
    // Destroys the label too, as its child.
    DestroyWindow(parent);
}

#include "base/OCException.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(OCErrorException, TakesTheLastErrorWhenMade)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    OCErrorException error("ファイル x が開けませんでした。");
    SetLastError(0);
    EXPECT_EQ(error.code, 2u);
    OCErrorException copy(error);
    EXPECT_EQ(copy.code, 2u);
    EXPECT_STREQ(copy.message.GetText(), "ファイル x が開けませんでした。");
    EXPECT_NE(copy.message.text, error.message.text);
}

TEST(OCErrorException, ShowDisplaysTheExactText)
{
    MessageBoxAnswerer answerer({IDOK});
    SetLastError(2);
    OCErrorException error("ＣＧファイルフォーマット : broken\n");
    error.Show(nullptr);
    ASSERT_TRUE(answerer.WaitForBoxes(1));
    const ShownBox box = answerer.Boxes()[0];
    EXPECT_EQ(box.text, "エラーが発生しました。\nCode 0x2 :ＣＧファイルフォーマット : broken\n");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
}

TEST(OCErrorException, CaughtAsOCException)
{
    try {
        SetLastError(0x1f);
        throw OCErrorException("x");
    } catch (const OCException& e) {
        EXPECT_EQ(e.code, 0x1fu);
    }
}

/*
 * Checks that OCErrorException stores the last error when it is made, keeps it when copied, and
 * can be caught as OCException.
 */
#include "base/OCException.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(OCErrorException, TakesTheLastErrorWhenMade)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    OCErrorException error("ファイル x が開けませんでした。");
    // Clearing it shows that the code was stored, not fetched later.
    SetLastError(0);
    EXPECT_EQ(error.code, 2u);
    OCErrorException copy(error);
    EXPECT_EQ(copy.code, 2u);
    EXPECT_STREQ(copy.message.GetText(), "ファイル x が開けませんでした。");
    EXPECT_NE(copy.message.text, error.message.text);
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

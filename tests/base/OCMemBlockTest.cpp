#include "base/OCException.h"
#include "base/OCMemBlock.h"
#include "base/OutOfMemory.h"

#include <gtest/gtest.h>

namespace {

bool AllZero(const OCMemBlock& block)
{
    for (DWORD i = 0; i < block.GetSize(); ++i) {
        if (block.GetData()[i] != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(OCMemBlock, SameSizeReusesAndClears)
{
    OCMemBlock block;
    block.Allocate(5000);
    BYTE* first = block.GetData();
    first[0] = 1;
    first[4999] = 2;
    block.Allocate(5000);
    EXPECT_EQ(block.GetData(), first);
    EXPECT_TRUE(AllZero(block));
}

TEST(OCMemBlock, NewSizeGivesTheOldPagesBack)
{
    OCMemBlock block;
    block.Allocate(100);
    BYTE* first = block.GetData();
    block.Allocate(70000);
    EXPECT_EQ(block.GetSize(), 70000u);
    EXPECT_TRUE(AllZero(block));
    // The first allocation is gone: its place is free, or lies inside the new block (no live
    // allocation can overlap another, so either way the old pages went back).
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_TRUE(VirtualQuery(first, &info, sizeof(info)));
    EXPECT_TRUE(info.State != MEM_COMMIT || info.AllocationBase == block.GetData())
        << "the old block's pages are still committed at " << static_cast<void*>(first);
    block.Release();
    EXPECT_EQ(block.GetData(), nullptr);
    EXPECT_EQ(block.GetSize(), 0u);
}

TEST(OCMemBlock, ZeroBytes)
{
    OCMemBlock empty;
    empty.Allocate(0);
    EXPECT_EQ(empty.GetData(), nullptr);

    OCMemBlock held(64);
    try {
        held.Allocate(0);
        FAIL() << "no exception";
    } catch (const OCOutOfMemory&) {
    }
    EXPECT_EQ(held.GetData(), nullptr);
    EXPECT_EQ(held.GetSize(), 0u);
}

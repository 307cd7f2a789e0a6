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

bool IsCommitted(const void* p)
{
    MEMORY_BASIC_INFORMATION info = {};
    return VirtualQuery(p, &info, sizeof(info)) && info.State == MEM_COMMIT;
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
    // The 64 KiB behind the first block taken (or taken already): the larger block cannot
    // start where the first one was, so the old pages are seen given back.
    void* guard = VirtualAlloc(first + 65536, 4096, MEM_RESERVE, PAGE_NOACCESS);
    block.Allocate(70000);
    EXPECT_EQ(block.GetSize(), 70000u);
    EXPECT_TRUE(AllZero(block));
    EXPECT_NE(block.GetData(), first);
    EXPECT_FALSE(IsCommitted(first));
    if (guard)
        VirtualFree(guard, 0, MEM_RELEASE);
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

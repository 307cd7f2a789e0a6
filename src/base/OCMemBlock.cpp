/*
 * Hands out zeroed pages straight from VirtualAlloc and gives them back on release, on a change of
 * size and in the destructor.
 */
#include "OCMemBlock.h"

#include "OutOfMemory.h"

#include <cstring>

OCMemBlock::OCMemBlock(DWORD size)
{
    Allocate(size);
}

OCMemBlock::~OCMemBlock()
{
    Release();
}

void OCMemBlock::Allocate(DWORD newSize)
{
    if (newSize == size) {
        // Same size: reuse the pages, cleared.
        if (data)
            std::memset(data, 0, size);
        return;
    }
    if (data)
        VirtualFree(data, 0, MEM_RELEASE);
    // The old pages go before new ones are requested, so no contents are carried over.
    data = nullptr;
    size = newSize;
    data = static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    if (!data)
        throw OCOutOfMemory();
}

void OCMemBlock::Release()
{
    if (data)
        VirtualFree(data, 0, MEM_RELEASE);
    data = nullptr;
    size = 0;
}

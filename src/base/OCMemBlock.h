#pragma once

#include <windows.h>

// A block of committed pages from VirtualAlloc, zero-filled, with the size asked for.
// Failure throws OCOutOfMemory.
class OCMemBlock {
public:
    OCMemBlock() = default;
    explicit OCMemBlock(DWORD size);
    OCMemBlock(const OCMemBlock&) = delete;
    OCMemBlock& operator=(const OCMemBlock&) = delete;
    virtual ~OCMemBlock();

    void Allocate(DWORD size);
    void Release();
    BYTE* GetData() const { return data; }
    DWORD GetSize() const { return size; }

private:
    DWORD size = 0;
    BYTE* data = nullptr;
};

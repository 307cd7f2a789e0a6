#pragma once

#include "base/SystemFunctions.h"

#include <windows.h>

#include <utility>

// Owners of the Win32 handles the program holds: each closes its handle in its destructor,
// none can be copied, all can be moved. A raw handle is lent out with Get() only to calls that
// do not keep it.
template <typename Traits>
class OCOwned {
public:
    using Type = typename Traits::Type;

    OCOwned() = default;
    explicit OCOwned(Type value) : value(value) {}
    OCOwned(const OCOwned&) = delete;
    OCOwned& operator=(const OCOwned&) = delete;
    OCOwned(OCOwned&& other) noexcept : value(other.Release()) {}
    OCOwned& operator=(OCOwned&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~OCOwned() { Reset(); }

    bool IsValid() const { return Traits::IsValid(value); }
    explicit operator bool() const { return IsValid(); }
    Type Get() const { return value; }
    // Closes what it holds and takes the new value.
    void Reset(Type next = Traits::Empty())
    {
        if (Traits::IsValid(value))
            Traits::Close(value);
        value = next;
    }
    Type Release()
    {
        Type held = value;
        value = Traits::Empty();
        return held;
    }

private:
    Type value = Traits::Empty();
};

struct KernelHandleTraits {
    using Type = HANDLE;
    static Type Empty() { return nullptr; }
    // CreateFile answers INVALID_HANDLE_VALUE, the others null: both mean nothing to close.
    static bool IsValid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(Type h) { CloseHandle(h); }
};
struct FindHandleTraits {
    using Type = HANDLE;
    static Type Empty() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Type h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(Type h) { FindClose(h); }
};
struct ModuleTraits {
    using Type = HMODULE;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { FreeLibrary(h); }
};
struct GdiObjectTraits {
    using Type = HGDIOBJ;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { DeleteObject(h); }
};
struct MemoryDCTraits {
    using Type = HDC;
    static Type Empty() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { DeleteDC(h); }
};

// Processes, threads, files, events.
using OCHandle = OCOwned<KernelHandleTraits>;
// A FindFirstFile search.
using OCFindHandle = OCOwned<FindHandleTraits>;
// A library the program loaded itself.
using OCModule = OCOwned<ModuleTraits>;
// A bitmap, palette or other GDI object the program made.
using OCGdiObject = OCOwned<GdiObjectTraits>;
// A memory device context from CreateCompatibleDC.
using OCMemoryDC = OCOwned<MemoryDCTraits>;

// A window's device context from GetWindowDC, given back with ReleaseDC.
class OCWindowDC {
public:
    explicit OCWindowDC(HWND window) : window(window), dc(GetWindowDC(window)) {}
    OCWindowDC(const OCWindowDC&) = delete;
    OCWindowDC& operator=(const OCWindowDC&) = delete;
    ~OCWindowDC()
    {
        if (dc)
            ReleaseDC(window, dc);
    }
    HDC Get() const { return dc; }

private:
    HWND window;
    HDC dc;
};

// An object selected into a device context, and the one it replaced put back on leaving.
class OCSelection {
public:
    OCSelection() = default;
    OCSelection(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
    OCSelection(const OCSelection&) = delete;
    OCSelection& operator=(const OCSelection&) = delete;
    OCSelection(OCSelection&& other) noexcept
        : dc(std::exchange(other.dc, nullptr)), previous(std::exchange(other.previous, nullptr))
    {
    }
    OCSelection& operator=(OCSelection&& other) noexcept
    {
        if (this != &other) {
            Restore();
            dc = std::exchange(other.dc, nullptr);
            previous = std::exchange(other.previous, nullptr);
        }
        return *this;
    }
    ~OCSelection() { Restore(); }
    void Restore()
    {
        if (dc && previous)
            SelectObject(dc, previous);
        dc = nullptr;
        previous = nullptr;
    }

private:
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

// The process's error mode changed for a scope (a drive without its medium answers quietly
// instead of with the system's "no disk" box), and put back on leaving.
class OCErrorMode {
public:
    explicit OCErrorMode(UINT mode) : previous(SetErrorMode(mode)) {}
    OCErrorMode(const OCErrorMode&) = delete;
    OCErrorMode& operator=(const OCErrorMode&) = delete;
    ~OCErrorMode() { SetErrorMode(previous); }

private:
    UINT previous;
};

// A COM interface the program holds a reference to: released in the destructor, never copied.
// Put() lends the slot to a call that fills it (QueryInterface, CoCreateInstance, ...).
template <typename Interface>
class OCComObject {
public:
    OCComObject() = default;
    OCComObject(const OCComObject&) = delete;
    OCComObject& operator=(const OCComObject&) = delete;
    ~OCComObject() { Reset(); }

    Interface* Get() const { return object; }
    Interface* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }
    // Releases what it holds; the slot for the next object.
    Interface** Put()
    {
        Reset();
        return &object;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    void Reset()
    {
        if (object)
            object->Release();
        object = nullptr;
    }

private:
    Interface* object = nullptr;
};

// COM on this thread for a scope: CoInitialize on entering, and CoUninitialize on leaving only
// where it succeeded (every successful call must be paired, a failed one must not be).
class OCComScope {
public:
    OCComScope()
        : initialised(Ole32Functions().coInitialize &&
                      SUCCEEDED(Ole32Functions().coInitialize(nullptr)))
    {
    }
    OCComScope(const OCComScope&) = delete;
    OCComScope& operator=(const OCComScope&) = delete;
    ~OCComScope()
    {
        if (initialised && Ole32Functions().coUninitialize)
            Ole32Functions().coUninitialize();
    }

private:
    bool initialised;
};

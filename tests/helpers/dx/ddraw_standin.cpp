// Stand-in DDRAW.DLL for the DirectX probe's tests. OC_DX_FAIL names the probe step that
// fails (3 create, 4 DirectDraw2, 7 cooperative level, 8 primary surface, 9 surface 3,
// 10 surface 4, 13 DirectDrawCreateEx). Which exports exist is chosen when it is built.
// On unload it appends the number of objects still alive to OC_DX_RECORD.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const GUID kDraw2 = {0xb3a6f3e0, 0x2b43, 0x11cf, {0xa2, 0xde, 0x00, 0xaa, 0x00, 0xb9, 0x33, 0x56}};
const GUID kSurface3 = {
    0xda044e00, 0x69b2, 0x11d0, {0xa1, 0xd5, 0x00, 0xaa, 0x00, 0xb8, 0xdf, 0xbb}};
const GUID kSurface4 = {
    0x0b2b8630, 0xad35, 0x11d0, {0x8e, 0xa6, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};

// Make raises this and Release lowers it when a count reaches zero, so a value above 0 at unload
// means a caller still held a reference.
LONG g_alive = 0;

bool FailsAt(int step)
{
    const char* value = std::getenv("OC_DX_FAIL");
    return value && std::atoi(value) == step;
}

// vtable must stay the first member: COM callers take the method table from the pointer at the
// start of the object.
struct Fake {
    void** vtable;
    LONG references;
    bool surface;
};

void* g_drawTable[64];
void* g_surfaceTable[64];

Fake* Make(bool surface)
{
    InterlockedIncrement(&g_alive);
    // The new object starts with one reference, which belongs to the caller.
    return new Fake{surface ? g_surfaceTable : g_drawTable, 1, surface};
}

HRESULT STDMETHODCALLTYPE NotImplemented(Fake*)
{
    return E_NOTIMPL;
}

ULONG STDMETHODCALLTYPE AddRef(Fake* self)
{
    return InterlockedIncrement(&self->references);
}

ULONG STDMETHODCALLTYPE Release(Fake* self)
{
    // The count is kept in a local because self may be deleted before the return.
    const LONG left = InterlockedDecrement(&self->references);
    if (left == 0) {
        delete self;
        InterlockedDecrement(&g_alive);
    }
    return left;
}

HRESULT STDMETHODCALLTYPE QueryInterface(Fake* self, REFIID iid, void** out)
{
    *out = nullptr;
    // A surface answers only to the two surface IDs and a draw object only to kDraw2. With
    // OC_DX_FAIL=9, kSurface3 is refused while kSurface4 still succeeds.
    const bool known = self->surface ? (IsEqualGUID(iid, kSurface3) && !FailsAt(9)) ||
                                           (IsEqualGUID(iid, kSurface4) && !FailsAt(10))
                                     : IsEqualGUID(iid, kDraw2) && !FailsAt(4);
    if (!known)
        return E_NOINTERFACE;
    // The same object serves as the new interface, so its count goes from 1 to 2 and two Release
    // calls are needed before g_alive drops.
    AddRef(self);
    *out = self;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CreateSurface(Fake*, void*, Fake** surface, void*)
{
    if (FailsAt(8))
        return E_FAIL;
    *surface = Make(true);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SetCooperativeLevel(Fake*, HWND, DWORD)
{
    return FailsAt(7) ? E_FAIL : S_OK;
}

void Fill(void** table)
{
    for (int i = 0; i < 64; ++i)
        table[i] = reinterpret_cast<void*>(NotImplemented);
    table[0] = reinterpret_cast<void*>(QueryInterface);
    table[1] = reinterpret_cast<void*>(AddRef);
    table[2] = reinterpret_cast<void*>(Release);
}

} // namespace

extern "C" {

#ifdef STANDIN_DIRECTDRAWCREATE
__declspec(dllexport) HRESULT WINAPI DirectDrawCreate(GUID*, Fake** out, IUnknown*)
{
    if (FailsAt(3))
        return E_FAIL;
    *out = Make(false);
    return S_OK;
}
#endif

#ifdef STANDIN_DIRECTDRAWCREATEEX
// The requested interface ID is ignored: the caller gets the same kind of object as from
// DirectDrawCreate.
__declspec(dllexport) HRESULT WINAPI DirectDrawCreateEx(GUID*, void** out, REFIID, IUnknown*)
{
    if (FailsAt(13))
        return E_FAIL;
    *out = Make(false);
    return S_OK;
}
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        Fill(g_drawTable);
        Fill(g_surfaceTable);
        // Slots 6 and 20 are where IDirectDraw places these methods. They are set after Fill,
        // which would overwrite them.
        g_drawTable[6] = reinterpret_cast<void*>(CreateSurface);
        g_drawTable[20] = reinterpret_cast<void*>(SetCooperativeLevel);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (const char* record = std::getenv("OC_DX_RECORD")) {
            if (FILE* out = std::fopen(record, "ab")) {
                std::fprintf(out, "ddraw-unloaded alive=%ld\n", g_alive);
                std::fclose(out);
            }
        }
    }
    return TRUE;
}

} // extern "C"

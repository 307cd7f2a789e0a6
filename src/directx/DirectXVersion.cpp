#include "DirectXVersion.h"

#include "base/Handles.h"
#include "base/OCString.h"
#include "base/SystemFunctions.h"

#include <ddraw.h>
#include <objbase.h>

namespace {

// The identifiers are written out here rather than linked from dxguid.
const GUID kIID_IDirectDraw2 = {
    0xb3a6f3e0, 0x2b43, 0x11cf, {0xa2, 0xde, 0x00, 0xaa, 0x00, 0xb9, 0x33, 0x56}};
const GUID kIID_IDirectDrawSurface3 = {
    0xda044e00, 0x69b2, 0x11d0, {0xa1, 0xd5, 0x00, 0xaa, 0x00, 0xb8, 0xdf, 0xbb}};
const GUID kIID_IDirectDrawSurface4 = {
    0x0b2b8630, 0xad35, 0x11d0, {0x8e, 0xa6, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};
const GUID kCLSID_DirectMusic = {
    0x636b9f10, 0x0c7d, 0x11d1, {0x95, 0xb2, 0x00, 0x20, 0xaf, 0xdc, 0x74, 0x21}};
const GUID kIID_IDirectMusic = {
    0x6536115a, 0x7b2d, 0x11d2, {0xba, 0x18, 0x00, 0x00, 0xf8, 0x75, 0xac, 0x12}};
const GUID kIID_IDirectDraw7 = {
    0x15e65ec0, 0x3b9c, 0x11d2, {0xb9, 0x2f, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};

using DirectDrawCreateFunction = HRESULT(WINAPI*)(GUID*, IDirectDraw**, IUnknown*);
using DirectDrawCreateExFunction = HRESULT(WINAPI*)(GUID*, void**, REFIID, IUnknown*);

// The DirectX libraries come from the system folder by their full path: the menu runs from
// the temporary folder, where a library of the same name must never be picked up.
OCModule LoadSystemLibrary(const char* name)
{
    OCString path(260);
    GetSystemDirectoryA(path.text, path.GetCapacity());
    // Append measures the text the system call wrote; AppendFormat would trust the stale length.
    path.Append("\\");
    path.Append(name);
    return OCModule(LoadLibraryA(path.GetText()));
}

// Libraries loaded by the probe, all freed when it returns (the last loaded first).
struct Libraries {
    OCModule ddraw;
    OCModule d3d8;
    OCModule dpnhpast;
};

const DWORD kPassed = 0xFFFFFFFF;

DWORD Fail(const char* message, DWORD result)
{
    OutputDebugStringA(message);
    return result;
}

// The steps up to DirectX 5: kPassed, or the probe's result at the step that failed.
DWORD ProbeDirectDraw(HMODULE ddraw)
{
    auto create = FetchFunction<DirectDrawCreateFunction>(ddraw, "DirectDrawCreate");
    if (!create)
        return Fail("Couldn't GetProcAddress DirectDrawCreate\r\n", 0);
    // Released in reverse order on every way out: the surface, then the object.
    OCComObject<IDirectDraw> draw;
    if (FAILED(create(nullptr, draw.Put(), nullptr)) || !draw)
        return Fail("Couldn't create DDraw\r\n", 0);
    OCComObject<IDirectDrawSurface> surface;

    OCComObject<IUnknown> unknown;
    if (FAILED(draw->QueryInterface(kIID_IDirectDraw2, unknown.PutVoid())))
        return Fail("Couldn't QI DDraw2\r\n", 0x100);
    unknown.Reset();

    bool hasCreate = false;
    {
        OCModule dinput = LoadSystemLibrary("DINPUT.DLL");
        if (!dinput)
            return Fail("Couldn't LoadLibrary DInput\r\n", 0x200);
        hasCreate = FetchFunction<FARPROC>(dinput.Get(), "DirectInputCreateA") != nullptr;
    }
    if (!hasCreate)
        return Fail("Couldn't GetProcAddress DInputCreate\r\n", 0x200);

    if (FAILED(draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL)))
        return Fail("Couldn't Set coop level\r\n", 0);
    DDSURFACEDESC description = {};
    description.dwSize = sizeof(description);
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(draw->CreateSurface(&description, surface.Put(), nullptr)) || !surface)
        return Fail("Couldn't CreateSurface\r\n", 0);
    if (FAILED(surface->QueryInterface(kIID_IDirectDrawSurface3, unknown.PutVoid())))
        return Fail("Couldn't QI DDS3\r\n", 0x300);
    if (FAILED(surface->QueryInterface(kIID_IDirectDrawSurface4, unknown.PutVoid())))
        return Fail("Couldn't QI DDS4\r\n", 0x500);
    return kPassed;
}

} // namespace

DWORD GetDirectXVersion()
{
    Libraries libraries;
    libraries.ddraw = LoadSystemLibrary("DDRAW.DLL");
    if (!libraries.ddraw)
        return Fail("Couldn't LoadLibrary DDraw\r\n", 0);
    const DWORD drawResult = ProbeDirectDraw(libraries.ddraw.Get());
    if (drawResult != kPassed)
        return drawResult;

    HRESULT created;
    {
        // The object is released before COM is uninitialised again.
        OCComScope com;
        OCComObject<IUnknown> music;
        const auto create = Ole32Functions().coCreateInstance;
        created = create ? create(kCLSID_DirectMusic, nullptr, CLSCTX_INPROC_SERVER,
                                  kIID_IDirectMusic, music.PutVoid())
                         : E_NOINTERFACE;
    }
    if (FAILED(created))
        return Fail("Couldn't create CLSID_DirectMusic\r\n", 0x600);

    auto createEx =
        FetchFunction<DirectDrawCreateExFunction>(libraries.ddraw.Get(), "DirectDrawCreateEx");
    if (!createEx)
        return Fail("Couldn't GetProcAddress DirectDrawCreateEx\r\n", 0x601);
    OCComObject<IUnknown> draw7;
    if (FAILED(createEx(nullptr, draw7.PutVoid(), kIID_IDirectDraw7, nullptr)))
        return Fail("Couldn't DirectDrawCreateEx\r\n", 0x601);

    libraries.d3d8 = LoadSystemLibrary("D3D8.DLL");
    if (!libraries.d3d8)
        return Fail("Couldn't LoadLibrary D3D8.DLL\r\n", 0x700);
    libraries.dpnhpast = LoadSystemLibrary("dpnhpast.dll");
    if (!libraries.dpnhpast)
        return Fail("Couldn't LoadLibrary dpnhpast.dll\r\n", 0x800);
    return 0x801;
}

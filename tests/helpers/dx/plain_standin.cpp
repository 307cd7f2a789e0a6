// Stand-in for DirectX libraries whose presence is all the probe asks about (DINPUT.DLL with
// or without DirectInputCreateA, D3D8.DLL, dpnhpast.dll), and for dsetup32.dll. With
// STANDIN_TRAP it records being loaded at all: a library that must never be loaded.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" {

#ifdef STANDIN_DIRECTINPUTCREATE
__declspec(dllexport) HRESULT WINAPI DirectInputCreateA(HINSTANCE, DWORD, void**, void*)
{
    return E_NOTIMPL;
}
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
#ifdef STANDIN_TRAP
    if (reason == DLL_PROCESS_ATTACH) {
        if (const char* record = std::getenv("OC_DX_RECORD")) {
            if (FILE* out = std::fopen(record, "ab")) {
                std::fprintf(out, "trap-loaded\n");
                std::fclose(out);
            }
        }
    }
#else
    (void)reason;
#endif
    return TRUE;
}

} // extern "C"

// Runs the DirectX probe and reports to OC_PROBE_OUT: its result, the lines it wrote for a
// debugger, and which DirectX libraries are still loaded afterwards.
#include "directx/DirectXVersion.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_lines;

// OutputDebugStringA raises DBG_PRINTEXCEPTION_C: the text is in its parameters.
LONG CALLBACK CatchDebugText(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2)
        g_lines.emplace_back(reinterpret_cast<const char*>(record->ExceptionInformation[1]));
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    PVOID handler = AddVectoredExceptionHandler(1, CatchDebugText);
    const DWORD result = GetDirectXVersion();
    RemoveVectoredExceptionHandler(handler);
    const char* path = std::getenv("OC_PROBE_OUT");
    FILE* out = path ? std::fopen(path, "wb") : nullptr;
    if (!out)
        return 1;
    std::fprintf(out, "result=0x%lx\n", static_cast<unsigned long>(result));
    for (const std::string& line : g_lines)
        std::fprintf(out, "debug=%s", line.c_str());
    for (const char* name : {"DDRAW.DLL", "DINPUT.DLL", "D3D8.DLL", "dpnhpast.dll"}) {
        if (GetModuleHandleA(name))
            std::fprintf(out, "loaded=%s\n", name);
    }
    std::fclose(out);
    return 0;
}

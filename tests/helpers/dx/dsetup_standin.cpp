// Stand-in DSETUP.dll: its setup entry (ordinal 5) records the arguments it received in
// DSETUP_RECORD and returns DSETUP_RESULT.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" __declspec(dllexport) int WINAPI DirectXSetupA(HWND owner, LPSTR folder, DWORD flags)
{
    if (const char* record = std::getenv("DSETUP_RECORD")) {
        if (FILE* out = std::fopen(record, "ab")) {
            std::fprintf(out, "owner=%p\nfolder=%s\nflags=0x%lx\nend\n", static_cast<void*>(owner),
                         folder, static_cast<unsigned long>(flags));
            std::fclose(out);
        }
    }
    const char* result = std::getenv("DSETUP_RESULT");
    return result ? std::atoi(result) : 0;
}

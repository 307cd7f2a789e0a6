#pragma once

// Appends what the running helper received (arguments, working directory, own path) to the
// file named by RECORD_FILE. RECORD_SLEEP delays the record by that many milliseconds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

inline void RecordInvocation()
{
    if (const char* delay = std::getenv("RECORD_SLEEP"))
        Sleep(static_cast<DWORD>(std::atoi(delay)));
    const char* record = std::getenv("RECORD_FILE");
    if (!record)
        return;
    FILE* out = std::fopen(record, "ab");
    if (!out)
        return;
    char folder[MAX_PATH] = {};
    char module[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::fprintf(out, "argc=%d\n", __argc - 1);
    for (int i = 1; i < __argc; ++i)
        std::fprintf(out, "arg=%s\n", __argv[i]);
    std::fprintf(out, "cmdline=%s\ncwd=%s\nmodule=%s\nend\n", GetCommandLineA(), folder, module);
    std::fclose(out);
}

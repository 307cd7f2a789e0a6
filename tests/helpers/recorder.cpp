// Stands in for a program that the launcher starts: appends what it received (arguments,
// working directory, own path) to the file named by RECORD_FILE and ends with RECORD_EXIT.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const char* record = std::getenv("RECORD_FILE");
    if (record) {
        if (FILE* out = std::fopen(record, "ab")) {
            char folder[MAX_PATH] = {};
            char module[MAX_PATH] = {};
            GetCurrentDirectoryA(MAX_PATH, folder);
            GetModuleFileNameA(nullptr, module, MAX_PATH);
            std::fprintf(out, "argc=%d\n", __argc - 1);
            for (int i = 1; i < __argc; ++i)
                std::fprintf(out, "arg=%s\n", __argv[i]);
            std::fprintf(out, "cmdline=%s\ncwd=%s\nmodule=%s\nend\n", GetCommandLineA(), folder,
                         module);
            std::fclose(out);
        }
    }
    const char* exitCode = std::getenv("RECORD_EXIT");
    return exitCode ? std::atoi(exitCode) : 0;
}

#include "StartProgram.h"

bool StartProgram(const char* commandLine, const char* workingDirectory, HANDLE* process)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION info = {};
    // CreateProcessA may write into the command line.
    OCString writable;
    writable.Assign(commandLine);
    if (!CreateProcessA(nullptr, writable.text, nullptr, nullptr, TRUE, 0, nullptr,
                        workingDirectory, &startup, &info))
        return false;
    CloseHandle(info.hThread);
    if (process)
        *process = info.hProcess;
    else
        CloseHandle(info.hProcess);
    return true;
}

void AppendQuotedArgument(OCString& commandLine, const char* argument)
{
    OCString quoted;
    quoted.Append("\"");
    int backslashes = 0;
    for (const char* p = argument; *p; p = CharNextA(p)) {
        const bool single = CharNextA(p) == p + 1;
        if (single && *p == '\\') {
            ++backslashes;
        } else if (single && *p == '"') {
            for (int i = 0; i < backslashes + 1; ++i)
                quoted.Append("\\");
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        quoted.Append(p, static_cast<int>(CharNextA(p) - p));
    }
    for (int i = 0; i < backslashes; ++i)
        quoted.Append("\\");
    quoted.Append("\"");
    commandLine.Append(quoted.GetText());
}

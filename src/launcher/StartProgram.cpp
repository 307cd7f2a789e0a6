#include "StartProgram.h"

#include "base/Handles.h"
#include "base/SystemFunctions.h"

#include <shellapi.h>

#ifndef ERROR_ELEVATION_REQUIRED
#define ERROR_ELEVATION_REQUIRED 740
#endif

namespace {

// A program whose manifest asks for administrator rights cannot be started by
// CreateProcess from a standard user's menu; the shell asks for consent instead.
bool StartElevated(const char* commandLine, const char* workingDirectory, OCHandle* process)
{
    OCString program;
    OCString arguments;
    if (!FindCommandProgram(commandLine, program, &arguments))
        SplitCommandLine(commandLine, program, &arguments);
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = program.GetText();
    info.lpParameters = arguments.GetText();
    info.lpDirectory = workingDirectory;
    info.nShow = SW_SHOWDEFAULT;
    const auto execute = Shell32Functions().shellExecuteExA;
    if (!execute) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return false;
    }
    if (!execute(&info) || !info.hProcess)
        return false;
    OCHandle started(info.hProcess);
    if (process)
        *process = std::move(started);
    return true;
}

} // namespace

bool StartProgram(const char* commandLine, const char* workingDirectory, OCHandle* process)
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
                        workingDirectory, &startup, &info)) {
        // The original text goes on to the shell, not the copy that CreateProcessA may have
        // changed.
        if (GetLastError() == ERROR_ELEVATION_REQUIRED)
            return StartElevated(commandLine, workingDirectory, process);
        return false;
    }
    OCHandle thread(info.hThread);
    OCHandle started(info.hProcess);
    if (process)
        *process = std::move(started);
    return true;
}

// Copies the argument while counting the backslashes directly before the current character. No
// blank is put in front, so the caller separates the arguments.
void AppendQuotedArgument(OCString& commandLine, const char* argument)
{
    OCString quoted;
    quoted.Append("\"");
    int backslashes = 0;
    for (const char* p = argument; *p; p = CharNextA(p)) {
        // In a double-byte code page such as 932 the second byte of a character can equal a
        // backslash; only one-byte characters are compared.
        const bool single = CharNextA(p) == p + 1;
        if (single && *p == '\\') {
            ++backslashes;
        } else if (single && *p == '"') {
            // The run itself is already copied, so as many again double it and one more escapes
            // the quote: one backslash before a quote becomes three.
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

bool FindCommandProgram(const char* commandLine, OCString& program, OCString* arguments)
{
    if (commandLine[0] == '"') {
        SplitCommandLine(commandLine, program, arguments);
        return true;
    }
    // Unquoted, the program is the shortest text before a blank that names an existing file,
    // with or without ".exe", as CreateProcess reads it.
    for (const char* p = commandLine;; p = CharNextA(p)) {
        if (*p == ' ' || *p == 0) {
            OCString candidate(commandLine, static_cast<int>(p - commandLine));
            OCString withExtension(candidate);
            withExtension.Append(".exe");
            const DWORD attributes = GetFileAttributesA(candidate.GetText());
            if ((attributes != INVALID_FILE_ATTRIBUTES &&
                 !(attributes & FILE_ATTRIBUTE_DIRECTORY)) ||
                GetFileAttributesA(withExtension.GetText()) != INVALID_FILE_ATTRIBUTES) {
                // The program keeps the text as written, even when only the name with ".exe" was
                // found.
                program.Assign(candidate);
                if (arguments)
                    arguments->Assign(p);
                return true;
            }
        }
        // Checked after the try, so that the whole line is a candidate too.
        if (*p == 0)
            return false;
    }
}

void SplitCommandLine(const char* commandLine, OCString& program, OCString* arguments)
{
    const char* p = commandLine;
    const char* rest;
    if (*p == '"') {
        const char* start = p + 1;
        const char* end = start;
        while (*end && *end != '"')
            end = CharNextA(end);
        program.Assign(start, static_cast<int>(end - start));
        // Without a closing quote the program takes all the remaining text and the rest is empty.
        rest = *end ? end + 1 : end;
    } else {
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t')
            end = CharNextA(end);
        program.Assign(p, static_cast<int>(end - p));
        rest = end;
    }
    if (arguments)
        arguments->Assign(rest);
}

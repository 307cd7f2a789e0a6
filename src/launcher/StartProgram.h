#pragma once

#include "base/Handles.h"
#include "base/OCString.h"

// Starts a program with the launcher's start-up parameters. workingDirectory null means the
// current directory. On success *process (when given) receives the process.
bool StartProgram(const char* commandLine, const char* workingDirectory, OCHandle* process);

// Splits a command line into its program (the quoted first part, or the text up to the first
// blank) and the rest, which starts with the blank behind the program; arguments may be null.
void SplitCommandLine(const char* commandLine, OCString& program, OCString* arguments);

// The program of a command line as CreateProcess finds it: the quoted first part, or the
// shortest text before a blank that names an existing file (with or without ".exe"); the
// rest are the arguments. False, with nothing filled, when an unquoted line names no file.
bool FindCommandProgram(const char* commandLine, OCString& program, OCString* arguments);

// One command-line argument in double quotes, by the rules msvcrt and CommandLineToArgvW
// read them back with: backslashes before a quote are doubled.
void AppendQuotedArgument(OCString& commandLine, const char* argument);

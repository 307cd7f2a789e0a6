// Stands in for a program that the launcher starts (the relaunched copy, the game): records
// what it received and ends with RECORD_EXIT.
#include "Record.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    RecordInvocation();
    const char* exitCode = std::getenv("RECORD_EXIT");
    return exitCode ? std::atoi(exitCode) : 0;
}

#pragma once

#include "OCString.h"

// Failures the user must hear of. Thrown by value, caught by reference.
class OCException {
public:
    explicit OCException(DWORD code) : code(code) {}
    virtual ~OCException() = default;

    DWORD code;
};

// Takes the thread's last-error value at the moment it is made: make it right after the
// failing call.
class OCErrorException : public OCException {
public:
    explicit OCErrorException(const char* text);

    void Show(HWND owner) const;

    OCString message;
};

// What a failed page allocation throws (STATUS_NO_MEMORY); only the entry point catches it.
constexpr unsigned long kOutOfMemory = 0xC0000017UL;

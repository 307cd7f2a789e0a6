#pragma once

#include "OCString.h"

// Failures the user must hear of. Thrown by value, caught by reference; the window that owns
// the moment shows them (ui/Prompts.h).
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

    OCString message;
};

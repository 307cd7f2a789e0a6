#pragma once

#include "OCString.h"
#include "core/PlayerTexts.h"

#include <string>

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
    // One of the program's own texts and its one argument (ANSI bytes, or null). The message
    // holds the Japanese words; the window that shows it may take the player's language.
    OCErrorException(texts::Text text, const char* argument);

    OCString message;
    bool named = false; // text and argument say what message says
    texts::Text text = texts::Text::ErrorBox;
    OCString argument;
};

// The program's own Japanese words for a text as code page 932 bytes (the English ones where
// the system cannot convert to 932).
std::string JapaneseText(texts::Text text);

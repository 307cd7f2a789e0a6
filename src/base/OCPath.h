#pragma once

#include "OCString.h"

// One path; GetDirectory gives its folder part.
class OCPath {
public:
    OCPath() = default;
    virtual ~OCPath() = default;

    void Assign(const char* path) { text.Assign(path); }
    void GetDirectory(OCString& out);

    OCString text;
};

bool EndsWithBackslash(const char* path);
// Removes one trailing backslash (a double-byte character counts as one character).
void RemoveTrailingBackslash(OCString& path);

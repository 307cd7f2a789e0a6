#pragma once

#include "OCFile.h"
#include "base/OCString.h"
#include "core/IniText.h"

// The launcher's own INI reader and writer (not the system's profile functions). Files are
// opened through OCFile, so install.ini is found on disk or in the archives.
class OCIniFile {
public:
    virtual ~OCIniFile() = default;

    // out is assigned the value when the key is found with a non-empty value; otherwise it is
    // left as it was, so callers put the default into it first. A file that cannot be opened
    // goes to the prompt.
    void ReadValue(const char* section, const char* key, OCString& out, const char* fileName,
                   OCOpenPrompt* prompt = nullptr);
    bool FindValue(const char* section, const char* key, OCString& out, OCString& text);
    // Adds key=value to the section and rewrites the file. The key NUL goes to the top of an
    // existing section (entries may repeat, as WININIT.INI's rename section needs); any other
    // key is appended as a new section block.
    void WriteValue(const char* section, const char* key, const char* value, const char* fileName,
                    OCOpenPrompt* prompt = nullptr);
};

// The settings text's rules with the system's code page and upper-case mapping.
const ini::TextRules& SystemRules();

// Equal after the system's upper-case mapping (single-byte and double-byte letters).
bool EqualIgnoringCase(const char* a, int aLength, const char* b);

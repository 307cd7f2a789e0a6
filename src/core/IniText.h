#pragma once

// The settings file's text rules, for the program's reader and writer and for the tool.
//
// Lines are cut at every run of CR and LF. A line that begins with "[" is a section header
// (its name runs to the first "]", or without one to the line's last character but one); an
// apostrophe starts a comment line; any other line is a key line: \n and \t escapes become a
// line feed and a tab, leading tabs are passed over, the key runs to the first tab or "=",
// and the value follows after every tab, blank and "=" up to the next tab. Lines before the
// first header belong to every section. After a header of another section, reading goes on
// just before the next "[" anywhere in the text. Every scan steps over whole characters, so
// no bracket, tab or line break is found on a trail byte. Reading is linear in the text.

#include "CodePage.h"

#include <cstddef>
#include <functional>
#include <string>

namespace ini {

struct TextRules {
    core::LeadByteTest isLead;
    // Equal without regard to case, as the platform compares.
    bool (*equalIgnoringCase)(const char* a, size_t aLength, const char* b, size_t bLength);
};

// Code page 932 lead bytes, single-byte letters folded: the tool's rules.
const TextRules& Cp932Rules();
// UTF-8 text (no byte of a character past the first is ever a bracket, tab or line break):
// every byte stands alone, ASCII letters folded.
const TextRules& Utf8Rules();

struct KeyLine {
    std::string key;
    std::string value; // empty when nothing but separators follows the key
    size_t lineStart;  // byte offset of the line in the text
};

// Whether \n and \t in a key line become a line feed and a tab. The sections that hold paths
// of ours ([Button1] ..) are read raw: docs\notes.txt is a path, not "docs", a line break and
// "otes.txt". The settings the program has always read keep the escapes.
enum class Escapes { Apply, Raw };

// Calls visit for every key line that belongs to section, in order, until it returns true.
// Returns whether a visit returned true.
bool VisitKeyLines(const char* text, size_t length, const char* section, const TextRules& rules,
                   const std::function<bool(const KeyLine&)>& visit,
                   Escapes escapes = Escapes::Apply);

// The first non-empty value of key in section.
bool FindValue(const char* text, size_t length, const char* section, const char* key,
               const TextRules& rules, std::string& value, Escapes escapes = Escapes::Apply);

// FindValue for several keys of one section in one walk of the text: values[i] gets the first
// non-empty value of keys[i] ("" when none). Returns whether any key was found.
bool FindValues(const char* text, size_t length, const char* section, const char* const* keys,
                size_t count, const TextRules& rules, std::string* values,
                Escapes escapes = Escapes::Apply);

// The text with key=value added: the key NUL goes to the top of an existing section (entries
// may repeat, as WININIT.INI's rename section needs); any other key is appended as a new
// section block at the end.
std::string AddValue(const std::string& content, const char* section, const char* key,
                     const char* value, const TextRules& rules);

// A yes-or-no setting: on for 1, yes, true or on (any case, blanks around ignored); off for
// 0, no, false or off; unset for nothing (a switch that is on unless turned off gives true).
// known is false for any other value (read as off).
bool IsSwitchOn(const char* value, bool* known = nullptr, bool unset = false);

// The text with key's value in section set to value, everything else kept byte for byte
// (comments, blank lines, the order and spelling of keys, other sections): the key's first line
// in the section gets the new value in place of its old one; a key the section lacks gets a
// line behind the section's last key line; a section the text lacks is added at the end. New
// lines take the text's own line break (CRLF unless the text has only LF). The value is
// written as it is (no escapes); it must hold no line break or tab.
std::string SetValue(const std::string& content, const char* section, const char* key,
                     const std::string& value, const TextRules& rules);

// Whether the text holds a header line of the section.
bool HasSection(const std::string& content, const char* section, const TextRules& rules);
// The text without the section: each of its header lines and the lines behind it up to the
// next header line; everything else kept byte for byte.
std::string RemoveSection(const std::string& content, const char* section, const TextRules& rules);

} // namespace ini

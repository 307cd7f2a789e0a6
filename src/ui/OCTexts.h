#pragma once

#include "archive/OCFile.h"
#include "base/OCException.h"
#include "core/ExtraButtons.h"
#include "core/LanguagePack.h"
#include "core/MenuLayout.h"
#include "core/PlayerTexts.h"

#include <initializer_list>

#include <windows.h>
#include <string>

// The words the player reads, in UTF-16: the program's own texts, and where a language pack
// brings them the disc's title and the buttons' names. Chosen once when the program starts.
class OCTexts {
public:
    // The built-in set: the program's Japanese words, or its English ones.
    explicit OCTexts(bool japanese = true);

    const std::wstring& Get(texts::Text id) const { return values[static_cast<size_t>(id)]; }
    // The text with its conversions (%s, %x) filled in order by the arguments.
    std::wstring Format(texts::Text id, std::initializer_list<std::wstring> arguments) const;
    // The error as the player reads it: the program's own text in this language where the
    // error names one, else its message.
    std::wstring ErrorText(const OCErrorException& error) const;
    // Takes a pack's words: each program text whose conversions are the original's, the title
    // and the buttons' names. False, with nothing taken, when ansiOnly and a word has no form in
    // the system's ANSI code page.
    bool Take(const std::string& tag, const lang::Pack& pack, bool ansiOnly);

    // Right-to-left scripts (Arabic, Hebrew, Persian, Urdu, Yiddish) read right to left in
    // boxes and in the title: the flags a box needs for it, or 0.
    UINT BoxFlags() const;
    bool RightToLeft() const;

    bool japanese;
    std::string tag;    // the language pack's, empty for none
    std::wstring title; // the pack's Title; empty: the settings' own
    std::wstring buttonNames[menu::kButtonCount];
    std::wstring extraNames[extra::kMaxButtons];                   // Button1Name .. Button8Name
    std::wstring prerequisiteNames[collection::kMaxPrerequisites]; // Prerequisite1Name ..

private:
    std::wstring values[texts::kTextCount];
};

// Bytes of the system's ANSI code page (file names, command lines) as UTF-16.
std::wstring WideFromAnsi(const char* text);

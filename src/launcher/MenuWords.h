#pragma once

#include "archive/OCFile.h"
#include "core/Words.h"
#include "ui/OCSkinButton.h"

#include <string>
#include <vector>

// The menu's words on its buttons ([Words]): the font, a packed one loaded from install.pak
// for this process alone (AddFontMemResourceEx, Windows 2000 on: the relaunched copy needs no
// file beside it and nothing is left to clean up), and the words' look at each scale.
class OCMenuWords {
public:
    OCMenuWords() = default;
    OCMenuWords(const OCMenuWords&) = delete;
    OCMenuWords& operator=(const OCMenuWords&) = delete;
    ~OCMenuWords();

    // The style and the dialog's own font (for Windows 98 and Me, and a style without Font=).
    // A packed font that cannot be opened goes to the prompt; one that is no font is passed
    // over (paktool refuses it), and the dialog's font serves.
    void Load(const words::Style& style, HFONT dialogFont, OCOpenPrompt* prompt);
    // The look at the screen's scale (percent).
    const OCButtonWords& At(int percent);

    std::string family; // the font the words are asked in (ANSI)
    bool packedLoaded = false;

private:
    words::Style style;
    LOGFONTA base = {};
    std::vector<BYTE> bytes; // the packed font, kept while it is loaded
    HANDLE loaded = nullptr; // AddFontMemResourceEx's
    OCButtonWords look;
};

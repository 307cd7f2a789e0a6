#pragma once

#include "OCTexts.h"
#include "archive/OCFile.h"
#include "base/OCException.h"

#include <windows.h>

// The player's boxes, shown by the window that owns the moment: always on top, in the
// player's language (OCTexts) through DisplayText.h.
int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags,
                const OCTexts& texts);

// "An error occurred", the error's code and its text.
void ShowError(HWND owner, const OCErrorException& error, const OCTexts& texts);
void ShowErrorText(HWND owner, DWORD code, const std::wstring& what, const OCTexts& texts);

// A file that cannot be opened, put to the player as Abort, Retry or Ignore. One box at a
// time: while it is up, the window behind it keeps drawing (the box takes the focus and gives
// it back), and a file asked for meanwhile is answered Ignore instead of stacking box on box.
class OCFileBoxPrompt : public OCOpenPrompt {
public:
    explicit OCFileBoxPrompt(const OCTexts& texts, HWND owner = nullptr)
        : texts(texts), owner(owner)
    {
    }
    Answer CannotOpen(const char* fileName) override;

    const OCTexts& texts;
    HWND owner;

private:
    bool asking = false;
};

/*
 * Puts the player's message boxes on the screen. ShowError takes an exception apart into code and
 * text for ShowErrorText, which, like OCFileBoxPrompt, goes through ShowMessage for the topmost
 * and reading-direction flags. The prompt turns the pressed button into an answer for whoever
 * asked for the file.
 */
#include "Prompts.h"

#include "DisplayText.h"

int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags,
                const OCTexts& texts)
{
    return ShowWideText(owner, text, caption, flags | MB_TOPMOST | texts.BoxFlags());
}

void ShowErrorText(HWND owner, DWORD code, const std::wstring& what, const OCTexts& texts)
{
    // Hexadecimal by hand: the wide printf family would double the program's size of text.
    std::wstring hex;
    // The lowest digit comes first and each later one goes in front: 0x1F gives "f", then "1f".
    // The test for the end follows the insertion, so that 0 still gives "0".
    for (unsigned value = static_cast<unsigned>(code);; value >>= 4) {
        hex.insert(hex.begin(), L"0123456789abcdef"[value & 15]);
        if (value < 16)
            break;
    }
    ShowMessage(owner, texts.Format(texts::Text::ErrorBox, {hex, what}), L"", MB_OK, texts);
}

void ShowError(HWND owner, const OCErrorException& error, const OCTexts& texts)
{
    ShowErrorText(owner, error.code, texts.ErrorText(error), texts);
}

OCOpenPrompt::Answer OCFileBoxPrompt::CannotOpen(const char* fileName)
{
    if (asking)
        return Answer::Ignore;
    asking = true;
    const int button =
        ShowMessage(owner, texts.Format(texts::Text::CannotOpen, {WideFromAnsi(fileName)}),
                    texts.Get(texts::Text::ReadErrorCaption), MB_ABORTRETRYIGNORE, texts);
    asking = false;
    switch (button) {
    case IDRETRY:
        return Answer::Retry;
    case IDABORT:
        return Answer::Abort;
    default:
        return Answer::Ignore;
    }
}

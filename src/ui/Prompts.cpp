#include "Prompts.h"

#include "DisplayText.h"

#include <cwchar>

int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags)
{
    return ShowWideText(owner, text, caption, flags | MB_TOPMOST);
}

void ShowErrorText(HWND owner, DWORD code, const std::wstring& what, const OCTexts& texts)
{
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%x", static_cast<unsigned>(code));
    ShowMessage(owner, texts.Format(texts::Text::ErrorBox, {hex, what}), L"", MB_OK);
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
    const int button = ShowMessage(owner, texts.Format(texts::Text::CannotOpen, {WideFromAnsi(fileName)}),
                                   texts.Get(texts::Text::ReadErrorCaption), MB_ABORTRETRYIGNORE);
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

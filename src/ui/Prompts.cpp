#include "Prompts.h"

#include "DisplayText.h"

int ShowMessage(HWND owner, const char* text, const char* caption, UINT flags)
{
    return ShowText(owner, text, caption, flags | MB_TOPMOST);
}

void ShowError(HWND owner, const OCErrorException& error)
{
    OCString box;
    box.Format("エラーが発生しました。\nCode 0x%x :%s", static_cast<unsigned>(error.code),
               error.message.GetText());
    ShowMessage(owner, box.GetText(), nullptr, MB_OK);
}

OCOpenPrompt::Answer OCFileBoxPrompt::CannotOpen(const char* fileName)
{
    if (asking)
        return Answer::Ignore;
    OCString text;
    text.Format("ファイル %s が開けません。", fileName);
    asking = true;
    const int button = ShowMessage(owner, text.GetText(), "読み込みエラー", MB_ABORTRETRYIGNORE);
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

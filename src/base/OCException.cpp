#include "OCException.h"

OCErrorException::OCErrorException(const char* text) : OCException(GetLastError())
{
    message.Assign(text);
}

void OCErrorException::Show(HWND owner) const
{
    OCString box;
    box.Format("エラーが発生しました。\nCode 0x%x :%s", static_cast<unsigned>(code),
               message.GetText());
    box.ShowMessage(owner, nullptr, MB_OK);
}

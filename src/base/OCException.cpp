#include "OCException.h"

#include "core/CodePage.h"

std::string JapaneseText(texts::Text text)
{
    const texts::TextEntry& entry = texts::Entry(text);
    // The core's table: no system conversion (Windows 95 has none from UTF-8).
    return core::Utf8ToCp932(entry.japanese).value_or(entry.english);
}

OCErrorException::OCErrorException(const char* text) : OCException(GetLastError())
{
    message.Assign(text);
}

OCErrorException::OCErrorException(texts::Text id, const char* value)
    : OCException(GetLastError()), named(true), text(id)
{
    // Converting the words must not change the error code taken above.
    const DWORD error = code;
    argument.Assign(value ? value : "");
    message.Format(JapaneseText(id).c_str(), argument.GetText());
    SetLastError(error);
}

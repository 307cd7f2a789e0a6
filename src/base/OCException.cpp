#include "OCException.h"

#include "Unicode.h"

std::string JapaneseText(texts::Text text)
{
    const texts::TextEntry& entry = texts::Entry(text);
    std::string bytes;
    if (!NarrowTo(WideFrom(entry.japanese, CP_UTF8), 932, bytes))
        bytes = entry.english;
    return bytes;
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

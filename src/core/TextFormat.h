#pragma once

// The printf conversions of the players' texts, one rule for every encoding: "%%" is a percent
// sign; any other '%' starts a conversion that runs over flags, width, precision and length
// letters to its conversion letter. Header only: the program fills in UTF-16, paktool UTF-8.

#include <cstddef>
#include <initializer_list>
#include <string>

namespace texts {

// The index behind the conversion that starts at text[percent] ('%').
template <typename Char>
size_t ConversionEnd(const std::basic_string<Char>& text, size_t percent)
{
    static const char kInside[] = "-+ #0123456789.*hlLqjzt";
    size_t k = percent + 1;
    if (k < text.size() && text[k] == Char('%'))
        return k + 1;
    for (; k < text.size(); ++k) {
        bool inside = false;
        for (const char* c = kInside; *c; ++c)
            inside = inside || text[k] == Char(*c);
        if (!inside)
            break;
    }
    return k < text.size() ? k + 1 : k;
}

// The format with each conversion replaced by the next argument (none left: nothing).
template <typename String>
String FillIn(const String& format, std::initializer_list<String> arguments)
{
    String out;
    auto next = arguments.begin();
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        const size_t end = ConversionEnd(format, i);
        if (end == i + 2 && format[i + 1] == '%')
            out += format[i];
        else if (next != arguments.end())
            out += *next++;
        i = end;
    }
    return out;
}

// The window title a player sees: the title in TitleFormat and, where a version is set, the
// version in VersionFormat behind it.
template <typename String>
String WindowTitle(const String& title, const String& version, const String& titleFormat,
                   const String& versionFormat)
{
    String text = FillIn(titleFormat, {title});
    if (!version.empty())
        text += FillIn(versionFormat, {version});
    return text;
}

} // namespace texts

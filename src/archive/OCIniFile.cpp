#include "OCIniFile.h"

#include "OCFile.h"
#include "base/FileQueries.h"

#include <cstring>

namespace {

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The first of the characters in `set` at or behind p, before `end` (whole characters only).
const char* FindAny(const char* p, const char* end, const char* set)
{
    for (; p < end && *p; p = CharNextA(p)) {
        if (CharNextA(p) == p + 1 && std::strchr(set, *p))
            return p;
    }
    return nullptr;
}

} // namespace

bool EqualIgnoringCase(const char* a, int aLength, const char* b)
{
    const int bLength = lstrlenA(b);
    if (aLength != bLength)
        return false;
    OCString left(a, aLength);
    OCString right(b, bLength);
    if (aLength == 0)
        return true;
    CharUpperBuffA(left.text, aLength);
    CharUpperBuffA(right.text, bLength);
    return std::memcmp(left.text, right.text, aLength) == 0;
}

bool OCIniFile::FindValue(const char* section, const char* key, OCString& out, OCString& text)
{
    text.cursor = text.text;
    if (!text.text)
        return false;
    for (;;) {
        const char* line = text.cursor;
        while (IsLineBreak(*line))
            ++line;
        if (!*line)
            return false;
        const char* lineEnd = line;
        while (*lineEnd && !IsLineBreak(*lineEnd))
            lineEnd = CharNextA(lineEnd);
        text.cursor = const_cast<char*>(lineEnd);

        if (*line == '[') {
            const char* nameStart = line + 1;
            const char* nameEnd = FindAny(nameStart, lineEnd, "]");
            if (!nameEnd)
                nameEnd = CharPrevA(line, lineEnd);
            if (nameEnd < nameStart)
                nameEnd = nameStart;
            if (EqualIgnoringCase(nameStart, static_cast<int>(nameEnd - nameStart), section))
                continue;
            // Skip the section: go on just before the next bracket anywhere in the text.
            const char* next = FindAny(nameStart, nameStart + std::strlen(nameStart), "[");
            if (!next)
                return false;
            text.cursor = CharPrevA(text.text, next);
            continue;
        }
        if (*line == '\'')
            continue;

        OCString keyLine(line, static_cast<int>(lineEnd - line));
        keyLine.ReplaceAll("\\n", "\n");
        keyLine.ReplaceAll("\\t", "\t");
        const char* start = keyLine.GetText();
        const char* end = start + std::strlen(start);
        while (*start == '\t')
            ++start;
        const char* separator = FindAny(start, end, "\t=");
        if (!separator || separator == start)
            continue;
        if (!EqualIgnoringCase(start, static_cast<int>(separator - start), key))
            continue;
        const char* value = separator;
        while (*value == '\t' || *value == ' ' || *value == '=')
            ++value;
        if (!*value)
            continue;
        const char* valueEnd = FindAny(value, end, "\t");
        out.Assign(value, static_cast<int>((valueEnd ? valueEnd : end) - value));
        return true;
    }
}

void OCIniFile::ReadValue(const char* section, const char* key, OCString& out,
                          const char* fileName)
{
    OCFile file;
    file.Open(fileName, 0);
    OCString content;
    ReadAll(content, file);
    file.Close();
    FindValue(section, key, out, content);
}

void OCIniFile::WriteValue(const char* section, const char* key, const char* value,
                           const char* fileName)
{
    const bool nulKey = EqualIgnoringCase(key, lstrlenA(key), "NUL");
    OCString content;
    if (FileExists(fileName)) {
        OCFile file;
        file.Open(fileName, 0);
        ReadAll(content, file);
    }

    char* match = nullptr;
    if (content.text) {
        const char* end = content.text + std::strlen(content.text);
        for (const char* p = content.text;;) {
            const char* open = FindAny(p, end, "[");
            if (!open)
                break;
            const char* nameStart = open + 1;
            const char* close = FindAny(nameStart, end, "]");
            const char* nameEnd = close ? close : end;
            if (EqualIgnoringCase(nameStart, static_cast<int>(nameEnd - nameStart), section)) {
                match = const_cast<char*>(nameEnd);
                break;
            }
            if (!close)
                break;
            p = close + 1;
        }
    }

    if (match && nulKey) {
        content.cursor = match;
        if (!content.NextLine())
            content.Insert(-1, "\r\n");
        OCString line;
        line.Format("%s=%s\r\n", key, value);
        content.Insert(-1, line.GetText());
    } else {
        if (!content.IsEmpty()) {
            const char last = content.text[std::strlen(content.text) - 1];
            if (!IsLineBreak(last))
                content.Append("\r\n");
            content.Append("\r\n");
        }
        OCString block;
        block.Format("[%s]\r\n%s=%s", section, key, value);
        content.Append(block.GetText());
    }

    OCFile file;
    file.Open(fileName, 1);
    file.Write(content.GetText(), static_cast<DWORD>(std::strlen(content.GetText())));
}

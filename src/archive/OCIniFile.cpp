#include "OCIniFile.h"

#include "OCFile.h"
#include "base/FileQueries.h"
#include "base/OCException.h"
#include "core/IniText.h"

#include <cstring>
#include <string>

namespace {

bool SystemEqual(const char* a, size_t aLength, const char* b, size_t bLength)
{
    if (aLength != bLength)
        return false;
    OCString right(b, static_cast<int>(bLength));
    return EqualIgnoringCase(a, static_cast<int>(aLength), right.GetText());
}

// The system's code page and upper-case mapping.
const ini::TextRules kSystemRules{IsSystemLeadByte, SystemEqual};

} // namespace

const ini::TextRules& SystemRules()
{
    return kSystemRules;
}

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
    std::string value;
    if (!ini::FindValue(text.text, std::strlen(text.text), section, key, kSystemRules, value))
        return false;
    out.Assign(value.c_str());
    return true;
}

void OCIniFile::ReadValue(const char* section, const char* key, OCString& out, const char* fileName,
                          OCOpenPrompt* prompt)
{
    OCFile file;
    file.Open(fileName, OCFileMode::Read, prompt);
    OCString content;
    ReadAll(content, file);
    file.Close();
    FindValue(section, key, out, content);
}

namespace {

// Puts the new file in the old one's place. The 9x family has no MoveFileEx: the old file is
// moved aside first and put back when the new one cannot take its name.
bool ReplaceWith(const char* fileName, const char* replacement)
{
    if (!FileExists(fileName))
        return MoveFileA(replacement, fileName) != 0;
    if (MoveFileExA(replacement, fileName, MOVEFILE_REPLACE_EXISTING))
        return true;
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
        return false;
    OCString aside;
    aside.Format("%s.old", fileName);
    DeleteFileA(aside.GetText());
    if (!MoveFileA(fileName, aside.GetText()))
        return false;
    if (!MoveFileA(replacement, fileName)) {
        MoveFileA(aside.GetText(), fileName);
        return false;
    }
    DeleteFileA(aside.GetText());
    return true;
}

} // namespace

void OCIniFile::WriteValue(const char* section, const char* key, const char* value,
                           const char* fileName, OCOpenPrompt* prompt)
{
    OCString content;
    if (FileExists(fileName)) {
        OCFile file;
        file.Open(fileName, OCFileMode::Read, prompt);
        ReadAll(content, file);
    }
    const std::string written = ini::AddValue(content.GetText(), section, key, value, kSystemRules);
    // Written whole beside the file, then put in its place: on a full disk the old file (with
    // other programs' entries, such as WININIT.INI's pending renames) stays as it was.
    OCString beside;
    beside.Format("%s.new", fileName);
    try {
        OCFile file;
        file.Open(beside.GetText(), OCFileMode::Write, prompt);
        file.Write(written.data(), static_cast<DWORD>(written.size()));
        file.Close();
    } catch (...) {
        DeleteFileA(beside.GetText());
        throw;
    }
    if (!ReplaceWith(fileName, beside.GetText())) {
        OCErrorException error(texts::Text::WriteFailed, nullptr);
        DeleteFileA(beside.GetText());
        throw error;
    }
}

/*
 * Splits and trims paths by whole characters, so that a double-byte character with 0x5C as its
 * second byte is not cut.
 */
#include "OCPath.h"

bool EndsWithBackslash(const char* path)
{
    if (!path || !*path)
        return false;
    const char* last = CharPrevA(path, path + lstrlenA(path));
    return *last == '\\' && !IsDoubleByteAt(last);
}

void OCPath::GetDirectory(OCString& out)
{
    if (EndsWithBackslash(text.text)) {
        out.Assign(text);
        return;
    }
    char* lastBackslash = nullptr;
    for (char* p = text.cursor; p && *p; p = CharNextA(p)) {
        if (*p == '\\')
            lastBackslash = p;
    }
    if (lastBackslash)
        text.cursor = lastBackslash;
    if (text.text)
        text.CopyRange(text.text, lastBackslash, out);
    else
        out.Empty();
}

void RemoveTrailingBackslash(OCString& path)
{
    if (!EndsWithBackslash(path.text))
        return;
    path.CursorToEnd();
    path.CursorBack();
    // A count of 0 drops everything from the cursor on.
    path.Erase(0, -1);
}

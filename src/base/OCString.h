#pragma once

#include <windows.h>

// Zero-terminated multi-byte text in the ANSI code page, in a heap buffer that grows in
// 64-byte steps, with a cursor for the scanning operations. It doubles as the buffer that
// Win32 calls fill directly (pass `text` and GetCapacity()).
class OCString {
public:
    OCString();
    explicit OCString(int reserve);
    OCString(const char* source, int count);
    OCString(const OCString& other);
    OCString& operator=(const OCString& other);
    virtual ~OCString();

    bool IsEmpty() const;
    int GetCapacity() const { return capacity; }
    // Never null: an empty string without buffer reads as "".
    const char* GetText() const { return text ? text : ""; }

    void Grow(int n);
    void Assign(const char* source);
    void Assign(const OCString& other);
    void Assign(const char* source, int count);
    void Append(const char* source);
    void Append(const char* source, int count);
    void Format(const char* format, ...);
    void AppendFormat(const char* format, ...);
    void Empty();

    char* Insert(int position, const char* insertion);
    char* Erase(int count, int position);
    void CopyRange(const char* from, const char* to, OCString& out) const;

    unsigned CharAtCursor() const;
    void CursorBack();
    void CursorToEnd();
    char* SkipChars(const char* set);
    bool NextLine();

    // Replaces every occurrence of find (case-sensitive, at character boundaries); a null
    // with removes them. False when memory ran out: the text then stays as it was.
    bool ReplaceAll(const char* find, const char* with);

    char* text;
    int capacity;
    int length;
    char* cursor;

private:
    void Reset();
    void FormatV(const char* format, va_list args);
};

// A lead byte of the active code page, as the core's readers take it.
bool IsSystemLeadByte(unsigned char byte);

// True when the byte at p starts a double-byte character of the active code page whose
// second byte is a valid trail byte.
bool IsDoubleByteAt(const char* p);

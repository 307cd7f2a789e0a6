// The string operations used on file text: escapes, line stepping, scans, edits, growth.
#include "base/OCString.h"

#include <climits>
#include <new>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int a = static_cast<signed char>(data[0]);
    const int b = static_cast<signed char>(data[1]);
    const int c = data[2];
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

    OCString s;
    s.Assign(text.c_str());
    s.ReplaceAll("\\n", "\n");
    s.ReplaceAll("\\t", "\t");
    s.cursor = s.text;
    for (size_t steps = 0; s.NextLine() && steps <= size; ++steps)
        s.CharAtCursor();
    s.cursor = s.text;
    s.SkipChars(" \t=");
    s.CharAtCursor();
    s.CursorBack();
    s.CursorToEnd();
    s.CursorBack();
    s.Insert(a, "\r\n");
    s.Erase(c, b);
    OCString copy;
    s.CopyRange(s.text, s.cursor, copy);
    s.Append(text.c_str(), static_cast<int>(text.size() & 0xFF));
    s.AppendFormat("%s=%s", copy.GetText(), text.c_str());
    try {
        // Small growth, or a request past the int range that must be refused, not wrapped.
        s.Grow(data[3] & 0x80 ? INT_MAX - (data[3] & 0x7F) : data[3] * 256);
        s.Append(nullptr, a < 0 ? a : a * 64);
    } catch (const std::bad_alloc&) {
    }
    OCString line;
    line.Format("[%s]\r\n%s", text.c_str(), s.GetText());
    return 0;
}

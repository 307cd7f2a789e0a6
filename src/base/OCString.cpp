/*
 * Holds an owned ANSI byte string with a cursor that moves by whole characters, single or
 * double-byte. text is null or a buffer of capacity + 1 bytes that Grow allocates and Reset frees.
 * Outside calls may write straight into text, so Append and Erase count it anew instead of relying
 * on length; FormatV does rely on it. Insert, Erase and ReplaceAll build their result in a second
 * string and Assign it back, which moves the buffer, so earlier pointers into text go stale.
 */
#include "OCString.h"

#include "OutOfMemory.h"

#include <cstdarg>
#include <cstdio>
#include <climits>
#include <cstring>
#include <new>

namespace {

bool IsTrailByte(unsigned char b)
{
    // CharNextA does not check the trail byte; code page 932 has holes in its trail range.
    if (GetACP() == 932)
        return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    // Zero is refused, so a lead byte at the very end of a text is not paired with the terminator.
    return b != 0;
}

bool SameChar(const char* a, const char* b, int n)
{
    return std::memcmp(a, b, n) == 0;
}

// length + count without wrapping: a sum past the int range is an allocation failure.
int Sum(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    if (a < 0 || b < 0 || sum > INT_MAX)
        throw OCOutOfMemory();
    return static_cast<int>(sum);
}

// 1 or 2, and 0 at the terminator, which CharNextA does not pass.
int CharLength(const char* p)
{
    return static_cast<int>(CharNextA(p) - p);
}

} // namespace

bool IsSystemLeadByte(unsigned char byte)
{
    return IsDBCSLeadByte(byte) != 0;
}

// p must stand at the start of a character: a second byte can itself lie in the lead range.
bool IsDoubleByteAt(const char* p)
{
    const unsigned char lead = static_cast<unsigned char>(p[0]);
    return lead != 0 && IsDBCSLeadByte(lead) && IsTrailByte(static_cast<unsigned char>(p[1]));
}

OCString::OCString() : text(nullptr), capacity(0), length(0), cursor(nullptr) {}

OCString::OCString(int reserve) : OCString()
{
    // -1 makes a string without a buffer; 0 already gets one with a capacity of 64.
    if (reserve != -1) {
        Grow(reserve);
        text[0] = 0;
    }
    cursor = text;
}

OCString::OCString(const char* source, int count) : OCString()
{
    Append(source, count);
}

OCString::OCString(const OCString& other) : OCString()
{
    if (other.text) {
        // Just the text is copied: spare room is not, and the cursor starts at the front.
        const int n = lstrlenA(other.text);
        Grow(n);
        std::memcpy(text, other.text, n + 1);
        length = n;
    }
    cursor = text;
}

OCString& OCString::operator=(const OCString& other)
{
    Assign(other);
    return *this;
}

OCString::~OCString()
{
    Reset();
}

void OCString::Reset()
{
    delete[] text;
    text = nullptr;
    capacity = 0;
    length = 0;
    cursor = nullptr;
}

bool OCString::IsEmpty() const
{
    return text == nullptr || text[0] == 0;
}

void OCString::Grow(int n)
{
    // A negative or huge request (a size that wrapped) must not turn into a small buffer.
    if (n < 0 || n > INT_MAX - 128)
        throw OCOutOfMemory();
    // Rounds up to the next multiple of 64 above n: 63 gives 64, 64 gives 128. One more byte is
    // allocated for the zero.
    const int wanted = (n & ~63) + 64;
    if (wanted <= capacity)
        return;
    // Allocated before the old buffer goes, so a failing new leaves the string as it was.
    char* buffer = new char[wanted + 1];
    buffer[0] = 0;
    // The cursor is kept as an offset, because the text moves to another address.
    const ptrdiff_t offset = cursor && text ? cursor - text : 0;
    if (text)
        std::memcpy(buffer, text, std::strlen(text) + 1);
    delete[] text;
    text = buffer;
    capacity = wanted;
    cursor = text + offset;
}

void OCString::Empty()
{
    Reset();
}

void OCString::Assign(const char* source)
{
    if (source == text)
        return;
    // The source may live in a string that this one is about to free: copy first.
    OCString copy;
    if (source) {
        const int n = lstrlenA(source);
        copy.Grow(n);
        std::memcpy(copy.text, source, n + 1);
        copy.length = n;
    }
    // Takes over the copy's buffer, which is sized to the text, so room reserved earlier is lost.
    // Clearing copy.text keeps its destructor from freeing that buffer.
    Reset();
    text = copy.text;
    capacity = copy.capacity;
    length = copy.length;
    cursor = text;
    copy.text = nullptr;
    copy.capacity = 0;
}

void OCString::Assign(const OCString& other)
{
    Assign(other.text);
}

void OCString::Assign(const char* source, int count)
{
    if ((source == text && text) || (!source && !text && count == -1))
        return;
    // Unlike the one-argument form this frees before it copies, so source must not point into this
    // string.
    Reset();
    Append(source, count);
}

void OCString::Append(const char* source)
{
    if (source) {
        length = text ? lstrlenA(text) : 0;
        const int n = lstrlenA(source);
        // Grow may free the old buffer, so source must not lie in this string.
        Grow(Sum(length, n));
        std::memcpy(text + length, source, n);
        length += n;
        text[length] = 0;
    }
    cursor = text;
}

void OCString::Append(const char* source, int count)
{
    if (count == 0)
        return;
    if (count == -1) {
        if (!source) {
            cursor = text;
            return;
        }
        count = lstrlenA(source);
    }
    length = text ? lstrlenA(text) : 0;
    Grow(Sum(length, count));
    if (source) {
        std::memcpy(text + length, source, count);
        length += count;
        text[length] = 0;
    } else {
        // A null source with a count reserves room and empties the text: Append(nullptr, 260) on a
        // fresh string gives a capacity of 256 + 64 = 320. length stays 0 until the caller sets
        // it.
        text[0] = 0;
        length = 0;
    }
    cursor = text;
}

void OCString::FormatV(const char* format, va_list args)
{
    // Measure the real output instead of estimating it: printing never runs past the buffer.
    va_list measure;
    // Printing uses up a va_list, so the measuring pass gets its own copy. A negative answer
    // leaves the string unchanged.
    va_copy(measure, args);
    const int needed = __mingw_vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0)
        return;
    Grow(Sum(length, needed));
    // Writes behind the present text, so length must be right on entry.
    __mingw_vsnprintf(text + length, static_cast<size_t>(capacity + 1 - length), format, args);
    length = lstrlenA(text);
}

void OCString::Format(const char* format, ...)
{
    // The old text is freed first, so no argument may point into it.
    Reset();
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    cursor = text;
}

void OCString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

char* OCString::Insert(int position, const char* insertion)
{
    // -1 or a position out of range means at the cursor. Inserting XY into abcd at 2 gives abXYcd
    // with the cursor at 4, behind the insertion.
    if (position != -1 && position >= 0 && position <= length && text)
        cursor = text + position;
    const int at = cursor && text ? static_cast<int>(cursor - text) : 0;
    OCString result(capacity);
    result.Append(text, at);
    result.Append(insertion);
    const int behind = result.text ? lstrlenA(result.text) : 0;
    if (text)
        result.Append(text + at);
    Assign(result);
    cursor = text + behind;
    return cursor;
}

char* OCString::Erase(int count, int position)
{
    const int total = text ? lstrlenA(text) : 0;
    // Asking for more than the whole text empties the string and returns null.
    if (count > total) {
        Empty();
        return nullptr;
    }
    if (position != -1 && position >= 0 && position <= length && text)
        cursor = text + position;
    const int at = cursor && text ? static_cast<int>(cursor - text) : 0;
    OCString result(capacity);
    result.Append(text, at);
    // A count of 0, or one that reaches the end, drops everything from the position on. Erase(2,
    // 1) on abcdef gives adef and leaves the cursor at 1.
    if (count != 0 && at + count < total)
        result.Append(text + at + count);
    Assign(result);
    cursor = text + at;
    return cursor;
}

void OCString::CopyRange(const char* from, const char* to, OCString& out) const
{
    if (!text)
        return;
    const char* end = text + lstrlenA(text);
    if (!from)
        from = text;
    if (!to)
        to = end;
    // The ends may come in either order; a range outside the text leaves out as it was. out must
    // be another string, as it is emptied before the copy.
    if (from > to) {
        const char* swap = from;
        from = to;
        to = swap;
    }
    if (from < text || to > end)
        return;
    out.Empty();
    if (to > from)
        out.Append(from, static_cast<int>(to - from));
}

unsigned OCString::CharAtCursor() const
{
    if (!cursor)
        return 0;
    const unsigned char lead = static_cast<unsigned char>(cursor[0]);
    if (lead != 0 && IsDBCSLeadByte(lead)) {
        const unsigned char trail = static_cast<unsigned char>(cursor[1]);
        // Bytes 0x82 0xA0 give 0x82A0. A lead byte without a valid second byte gives 0, the same
        // as the end of the text.
        return IsTrailByte(trail) ? (lead << 8) | trail : 0;
    }
    return lead;
}

void OCString::CursorBack()
{
    // CharPrevA does not step before text, so at the front the cursor stays.
    if (text && cursor)
        cursor = CharPrevA(text, cursor);
}

void OCString::CursorToEnd()
{
    cursor = text ? text + lstrlenA(text) : nullptr;
}

char* OCString::SkipChars(const char* set)
{
    if (!cursor)
        return nullptr;
    for (char* p = cursor; *p; p = CharNextA(p)) {
        const int n = CharLength(p);
        bool inSet = false;
        for (const char* s = set; *s; s = CharNextA(s)) {
            // Equal length is required first, so a single-byte character cannot match half of a
            // double-byte one.
            if (CharLength(s) == n && SameChar(p, s, n)) {
                inSet = true;
                break;
            }
        }
        if (!inSet) {
            cursor = p;
            return p;
        }
    }
    // Nothing but characters of the set up to the end: the cursor has not moved.
    return nullptr;
}

bool OCString::NextLine()
{
    if (!cursor)
        return false;
    bool crossed = false;
    for (;;) {
        char* previous = cursor;
        cursor = CharNextA(cursor);
        // CharNextA stands still at the terminator, which is how the end is noticed.
        if (cursor == previous)
            return crossed;
        const unsigned c = CharAtCursor();
        // A run of line ends is crossed as one, so blank lines are skipped: from a in ab\r\n\r\ncd
        // the cursor lands on c. After a final line end it lands on the terminator, still with
        // true.
        if (c == '\r' || c == '\n')
            crossed = true;
        else if (crossed)
            return true;
    }
}

bool OCString::ReplaceAll(const char* find, const char* with)
{
    cursor = text;
    const int findLength = lstrlenA(find);
    // An empty pattern would match at every place without moving on.
    if (!text || findLength == 0)
        return true;
    // Works on a second string, so a bad_alloc leaves the text as it was and gives false; a text
    // without a match gives true.
    try {
        OCString result(capacity);
        const char* copyFrom = text;
        bool found = false;
        for (const char* p = text; *p;) {
            // p moves on by whole characters, so that a second byte is not taken for the start of
            // a match. The replacement is not searched again, and a null with deletes the matches.
            if (std::strncmp(p, find, findLength) == 0) {
                found = true;
                result.Append(copyFrom, static_cast<int>(p - copyFrom));
                if (with)
                    result.Append(with);
                p += findLength;
                copyFrom = p;
            } else {
                p = CharNextA(p);
            }
        }
        if (!found)
            return true;
        result.Append(copyFrom);
        Assign(result);
        cursor = text;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

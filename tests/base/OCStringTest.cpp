/*
 * Pins down how OCString's buffer, length and cursor behave together. The cursor is a pointer into
 * the text, so the tests set it by offset, call a method and check both the text and where the
 * cursor ended up. Some methods move it, some reset it to the start and some leave it alone, and
 * callers depend on which. The double-byte cases hold only under code page 932, which the first
 * test asserts.
 */
#include "base/OCException.h"
#include "base/OCString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const OCString& s)
{
    return s.GetText();
}

// Growing may move the buffer, so only the offset can be compared, not the pointer.
int CursorOffset(const OCString& s)
{
    return static_cast<int>(s.cursor - s.text);
}

// "表" in code page 932: its trail byte is a backslash.
const char kHyou[] = "\x95\x5C";

} // namespace

TEST(CodePage, TestsRunUnderCodePage932)
{
    ASSERT_EQ(GetACP(), 932u) << "run the tests with LANG=ja_JP.UTF-8";
}

TEST(OCString, GrowsInSteps64AndNeverShrinks)
{
    // Capacity is the next multiple of 64 above the request, which leaves room for the terminating
    // zero: 63 gives 64, but 64 already gives 128.
    struct {
        int request;
        int capacity;
    } cases[] = {{0, 64}, {63, 64}, {64, 128}, {256, 320}, {260, 320}, {319, 320}, {320, 384}};
    for (const auto& c : cases) {
        OCString s;
        s.Grow(c.request);
        EXPECT_EQ(s.GetCapacity(), c.capacity) << c.request;
    }
    OCString s;
    s.Grow(200);
    // The first call made 256; the smaller request changes nothing.
    s.Grow(10);
    EXPECT_EQ(s.GetCapacity(), 256);

    OCString path(260);
    EXPECT_EQ(path.GetCapacity(), 320);
    EXPECT_EQ(Text(path), "");
    EXPECT_EQ(path.cursor, path.text);
}

TEST(OCString, GrowKeepsTextAndCursorOffset)
{
    OCString s;
    s.Assign("abcdef");
    s.cursor = s.text + 4;
    s.Grow(500);
    EXPECT_EQ(Text(s), "abcdef");
    EXPECT_EQ(CursorOffset(s), 4);
}

TEST(OCString, AssignAndAppendRules)
{
    OCString s;
    s.Assign("hello");
    s.cursor = s.text + 2;
    s.Assign(s.text); // own text: nothing at all happens
    EXPECT_EQ(CursorOffset(s), 2);

    // Appending null adds no text but still puts the cursor back at the start, unlike a count of 0
    // below.
    s.Append(static_cast<const char*>(nullptr));
    EXPECT_EQ(Text(s), "hello");
    EXPECT_EQ(CursorOffset(s), 0);

    s.cursor = s.text + 3;
    s.Append("xyz", 0); // count 0: not even the cursor moves
    EXPECT_EQ(CursorOffset(s), 3);

    s.Append("xyz", 2);
    EXPECT_EQ(Text(s), "helloxy");

    // A buffer filled from outside is measured again before appending.
    OCString filled(260);
    // Writing straight into the buffer bypasses the length field, so Append must find the 6
    // characters itself; with 5 more the length is 11.
    lstrcpyA(filled.text, "C:\\dir");
    filled.Append("\\file");
    EXPECT_EQ(Text(filled), "C:\\dir\\file");
    EXPECT_EQ(filled.length, 11);

    OCString sized;
    sized.Append(nullptr, 100); // only makes room
    EXPECT_EQ(sized.GetCapacity(), 128);
    EXPECT_EQ(Text(sized), "");

    OCString copy(s);
    EXPECT_EQ(Text(copy), "helloxy");
    EXPECT_NE(copy.text, s.text);

    // Assigning a text that lies inside the string's own buffer (not at its start).
    OCString inner;
    inner.Assign("prefix-tail");
    // Source and destination overlap here, so the text must survive being moved within its own
    // buffer.
    inner.Assign(inner.text + 7);
    EXPECT_EQ(Text(inner), "tail");
}

TEST(OCString, FormatNullStringAndLongOutput)
{
    OCString s;
    s.Format("[%s]", static_cast<const char*>(nullptr));
    EXPECT_EQ(Text(s), "[(null)]");
    s.Format("100%%");
    EXPECT_EQ(Text(s), "100%");

    // Conversions the old estimate under-counted: output is measured, never overrun.
    const std::string big(5000, 'x');
    // The padded field keeps the closing bar at the very end, so a cut anywhere in the output
    // would show.
    s.Format("%s|%E|%I64d|%-300s|", big.c_str(), 1.5e300, 1234567890123LL, "pad");
    const std::string text = Text(s);
    EXPECT_EQ(text.size(), static_cast<size_t>(s.length));
    EXPECT_LT(s.length, s.GetCapacity() + 1);
    EXPECT_EQ(text.substr(0, 5001), big + "|");
    EXPECT_NE(text.find("|1.500000E+300|1234567890123|pad "), std::string::npos);
    EXPECT_EQ(text.back(), '|');

    OCString a;
    a.Assign("abc");
    a.cursor = a.text + 1;
    a.AppendFormat("-%d-%x", 42, 255);
    EXPECT_EQ(Text(a), "abc-42-ff");
    // AppendFormat keeps the cursor where it was, while Append resets it.
    EXPECT_EQ(CursorOffset(a), 1);
}

TEST(OCString, InsertAtAndOutsideTheText)
{
    // A position of -1 means the cursor, and one equal to the length is still inside, at the end.
    // The cursor lands behind the insertion: "XY" at offset 1 leaves it at 3.
    struct {
        const char* start;
        int cursor;
        int position;
        const char* insertion;
        const char* result;
        int newCursor;
    } cases[] = {
        {"abc", 0, 0, "X", "Xabc", 1},
        {"abc", 0, 3, "X", "abcX", 4},
        {"abc", 1, -1, "XY", "aXYbc", 3},
        {"abc", 2, 4, "X", "abXc", 3},  // outside: at the cursor
        {"abc", 2, -5, "X", "abXc", 3}, // outside: at the cursor
        {"abc", 3, -1, "\r\n", "abc\r\n", 5},
    };
    for (const auto& c : cases) {
        OCString s;
        s.Assign(c.start);
        s.cursor = s.text + c.cursor;
        char* cursor = s.Insert(c.position, c.insertion);
        EXPECT_EQ(Text(s), c.result) << c.start << " " << c.position;
        EXPECT_EQ(cursor, s.cursor);
        EXPECT_EQ(CursorOffset(s), c.newCursor) << c.result;
    }
}

TEST(OCString, EraseAtAndOutsideTheText)
{
    // Position -1 or one outside the text means the cursor. With cursor 1, count 3 and position 9,
    // "bcd" goes and "aef" stays.
    struct {
        const char* start;
        int cursor;
        int count;
        int position;
        const char* result;
    } cases[] = {
        {"D:\\dir\\file", 3, 0, -1, "D:\\"}, // count 0: everything behind the cursor
        {"abcdef", 0, 2, 1, "adef"},
        {"abcdef", 4, 2, -1, "abcd"},
        {"abcdef", 1, 3, 9, "aef"}, // outside: at the cursor
        {"abcdef", 2, 6, -1, "ab"}, // reaches past the end
        {"abcdef", 0, 6, 0, ""},
    };
    for (const auto& c : cases) {
        OCString s;
        s.Assign(c.start);
        s.cursor = s.text + c.cursor;
        s.Erase(c.count, c.position);
        EXPECT_EQ(Text(s), c.result) << c.start << " " << c.count << " " << c.position;
    }
    OCString s;
    s.Assign("abc");
    // Asking for more than the whole text from its start leaves a null text, whereas erasing
    // exactly all of it, as in the last case above, leaves an empty string.
    EXPECT_EQ(s.Erase(4, 0), nullptr);
    EXPECT_EQ(s.text, nullptr);
}

TEST(OCString, CopyRangeInsideAndOutside)
{
    OCString s;
    s.Assign("D:\\setup\\x.exe");
    OCString out;
    // The end is exclusive: offsets 3 to 7 hold "setup". A null bound stands for the start or the
    // end of the text.
    s.CopyRange(s.text + 3, s.text + 8, out);
    EXPECT_EQ(Text(out), "setup");
    s.CopyRange(s.text + 8, s.text + 3, out); // swapped bounds
    EXPECT_EQ(Text(out), "setup");
    s.CopyRange(nullptr, s.text + 2, out);
    EXPECT_EQ(Text(out), "D:");
    s.CopyRange(s.text + 9, nullptr, out);
    EXPECT_EQ(Text(out), "x.exe");
    s.CopyRange(s.text + 4, s.text + 4, out);
    // An empty range yields a null text rather than an empty string.
    EXPECT_EQ(out.text, nullptr);

    out.Assign("untouched");
    // A bound outside the text makes the call do nothing, so the output keeps its old content.
    s.CopyRange(s.text, s.text + 100, out);
    EXPECT_EQ(Text(out), "untouched");
}

TEST(OCString, DoubleByteCharacterWithBackslashTrail)
{
    OCString s;
    s.Assign((std::string("a") + kHyou + "\\").c_str());
    // The bytes are 'a', 95, 5C, 5C: offset 1 starts the double-byte character and offset 3 is the
    // real backslash.
    s.cursor = s.text + 1;
    EXPECT_EQ(s.CharAtCursor(), 0x955Cu);
    s.cursor = s.text + 3;
    EXPECT_EQ(s.CharAtCursor(), static_cast<unsigned>('\\'));
    s.CursorBack();
    EXPECT_EQ(CursorOffset(s), 1); // onto the lead byte, never the trail
    s.CursorBack();
    EXPECT_EQ(CursorOffset(s), 0);
    s.CursorBack();
    EXPECT_EQ(CursorOffset(s), 0);

    OCString broken;
    broken.Assign("\x95"); // lead byte before the terminating zero
    EXPECT_EQ(broken.CharAtCursor(), 0u);
}

TEST(OCString, NextLineAcrossLineBreakRuns)
{
    // A whole run of CR and LF counts as one break. Both last cases leave the cursor at the end,
    // so only the return value tells a final break from none.
    struct {
        const char* text;
        bool result;
        const char* rest;
    } cases[] = {
        {"[a]\r\n\r\nb=1", true, "b=1"},
        {"[a]\n\n\r\r\nb", true, "b"},
        {"no break", false, ""},
        {"ends\r\n", true, ""},
    };
    for (const auto& c : cases) {
        OCString s;
        s.Assign(c.text);
        EXPECT_EQ(s.NextLine(), c.result) << c.text;
        EXPECT_EQ(std::string(s.cursor), c.rest) << c.text;
    }
    // A line feed byte as a trail byte is impossible, but a backslash trail is not a break.
    OCString dbcs;
    dbcs.Assign((std::string("x") + kHyou + "\r\ny").c_str());
    EXPECT_TRUE(dbcs.NextLine());
    EXPECT_EQ(std::string(dbcs.cursor), "y");
}

TEST(OCString, SkipCharsComparesWholeCharacters)
{
    OCString s;
    s.Assign((std::string("\t \t") + kHyou + "x").c_str());
    EXPECT_EQ(s.SkipChars("\t "), s.text + 3);
    EXPECT_EQ(s.SkipChars("\\"), s.text + 3); // the trail byte is no backslash
    OCString blank;
    blank.Assign("   ");
    // When nothing is left after skipping, the result is null and the cursor does not move.
    EXPECT_EQ(blank.SkipChars(" "), nullptr);
    EXPECT_EQ(blank.cursor, blank.text);
}

TEST(OCString, ReplaceAll)
{
    // A null replacement deletes each match.
    struct {
        const char* text;
        const char* find;
        const char* with;
        const char* result;
    } cases[] = {
        {"a\\nb\\n", "\\n", "\n", "a\nb\n"},
        {"no pair", "\\n", "\n", "no pair"},
        {"x--y--", "--", nullptr, "xy"},
        {"\x95\x5Cn", "\\n", "\n", "\x95\x5Cn"}, // never starts on a trail byte
        {"abc", "", "x", "abc"}, // an empty pattern matches nowhere (it once never ended)
    };
    for (const auto& c : cases) {
        OCString s;
        s.Assign(c.text);
        s.cursor = s.text + 2;
        // True does not mean that something was replaced; the call succeeds without a match too,
        // and the cursor returns to the start either way.
        EXPECT_TRUE(s.ReplaceAll(c.find, c.with));
        EXPECT_EQ(Text(s), c.result) << c.text;
        EXPECT_EQ(s.cursor, s.text);
    }
}

// Settings edited in place, as paktool studio saves them: a table of texts before and after.
#include "core/IniText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(IniEdit, SetsOneValueAndKeepsEverythingElse)
{
    const struct {
        const char* name;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"in place, comments and order kept",
         "' top\r\n[install]\r\nName=A\r\n' note\r\nTitle=T\r\n", "install", "name", "B",
         "' top\r\n[install]\r\nName=B\r\n' note\r\nTitle=T\r\n"},
        {"blanks after '=' kept", "[Layout]\r\nExit=  279,251\r\n", "Layout", "Exit", "299,251",
         "[Layout]\r\nExit=  299,251\r\n"},
        // A blank before '=' belongs to the key, as the menu reads it: "Exit " is another key.
        {"a blank before '='", "[Layout]\r\nExit =1,1\r\n", "Layout", "Exit", "2,2",
         "[Layout]\r\nExit =1,1\r\nExit=2,2\r\n"},
        {"a new key behind the section's last", "[install]\r\nName=A\r\n\r\n[Button1]\r\nX=1\r\n",
         "install", "Sounds", "0", "[install]\r\nName=A\r\nSounds=0\r\n\r\n[Button1]\r\nX=1\r\n"},
        {"a new section at the end, LF kept", "[install]\nName=A\n", "Layout", "Exit", "1,2",
         "[install]\nName=A\n[Layout]\nExit=1,2\n"},
        {"the last line without a break", "[Layout]\r\nInstall=1,2", "Layout", "Exit", "3,4",
         "[Layout]\r\nInstall=1,2\r\nExit=3,4\r\n"},
        {"the same key in another section untouched", "[a]\r\nX=1\r\n[b]\r\nX=2\r\n", "b", "x", "5",
         "[a]\r\nX=1\r\n[b]\r\nX=5\r\n"},
        {"an empty value", "[install]\r\nVersion=1\r\n", "install", "Version", "",
         "[install]\r\nVersion=\r\n"},
        {"empty text", "", "install", "Name", "A", "[install]\r\nName=A\r\n"},
        // A line above the first header belongs to every section, and the reader takes it
        // first: that line gets the value.
        {"the line the reader takes, above every header",
         "Version=0.1\r\n[install]\r\nVersion=1\r\n", "install", "Version", "2",
         "Version=2\r\n[install]\r\nVersion=1\r\n"},
        {"an empty first line of the key: the one with a value",
         "[install]\r\nVersion=\r\nVersion=1\r\n", "install", "Version", "2",
         "[install]\r\nVersion=\r\nVersion=2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini::SetValue(c.before, c.section, c.key, c.value, ini::Utf8Rules()), c.after);
    }
}

TEST(IniEdit, Cp932TrailBytesAreNoBrackets)
{
    // 表 (0x95 0x5C) and ソ (0x83 0x5C): their second byte is a backslash, and ']' never
    // follows a lead byte here; the value after them is found all the same.
    const std::string before = "[install]\r\nTitle=\x95\x5C\x83\x5C\r\nName=A\r\n";
    EXPECT_EQ(ini::SetValue(before, "install", "Name", "B", ini::Cp932Rules()),
              "[install]\r\nTitle=\x95\x5C\x83\x5C\r\nName=B\r\n");
    EXPECT_EQ(ini::SetValue(before, "install", "Title", "\x83\x65", ini::Cp932Rules()),
              "[install]\r\nTitle=\x83\x65\r\nName=A\r\n");
}

TEST(IniEdit, RefusesWhatTheReaderWouldTakeAsAnotherSection)
{
    // After another section's header the reader goes on at the next '[' anywhere: a value
    // holding one would start a section.
    for (const char* value : {"Extras [beta]", "[", "a\rb", "a\nb", "a\tb"})
        EXPECT_THROW(ini::SetValue("[Button2]\r\n", "Button2", "Name", value, ini::Utf8Rules()),
                     std::invalid_argument)
            << value;
    // 0x83 0x5B is one character (its second byte '['): taken in code page 932.
    EXPECT_NO_THROW(ini::SetValue("[a]\r\n", "a", "k", "\x83\x5B", ini::Cp932Rules()));
}

TEST(IniEdit, RemovesASectionAndNothingElse)
{
    const struct {
        std::string before;
        const char* section;
        std::string after;
    } cases[] = {
        {"[install]\r\nA=1\r\n[Button2]\r\nX=1\r\n' its note\r\n[Layout]\r\nExit=1,1\r\n",
         "button2", "[install]\r\nA=1\r\n[Layout]\r\nExit=1,1\r\n"},
        {"[a]\nX=1\n[b]\nY=2", "b", "[a]\nX=1\n"},
        {"[a]\r\nX=1\r\n[b]\r\nY=2\r\n[a]\r\nZ=3\r\n", "a", "[b]\r\nY=2\r\n"},
        {"[a]\r\nX=1\r\n", "none", "[a]\r\nX=1\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini::RemoveSection(c.before, c.section, ini::Utf8Rules()), c.after) << c.before;
        EXPECT_EQ(ini::HasSection(c.before, c.section, ini::Utf8Rules()), c.before != c.after);
    }
}

} // namespace

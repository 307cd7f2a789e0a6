/*
 * Fixes how OCIniFile reads and writes ini text, down to the odd cases. FindValue gets its text
 * from memory, mostly from a table; ReadValue and WriteValue work on files in a temporary folder,
 * where ReadValue may also find a packed one. The write tests compare the whole file, so that line
 * ends and the place of the new line count too.
 */
#include "archive/OCIniFile.h"

#include "PakFixtures.h"

#include <gtest/gtest.h>

TEST(OCIniFile, AcceptedSyntax)
{
    // Rules the cases fix: sections and keys match in any letter case. Tabs around a key are
    // dropped, but a blank before '=' belongs to it. Blanks and further '=' signs before the value
    // are skipped; a tab, real or written as \t, ends it, while blanks at its end stay. A key with
    // an empty value is passed over for a later one. A backslash that is the trail byte of a
    // double-byte character starts no escape.
    struct {
        const char* text;
        const char* section;
        const char* key;
        const char* expected; // nullptr: not found, the default stays
    } cases[] = {
        {"[install]\r\nName=Game\r\n", "install", "Name", "Game"},
        {"[install]\r\nName =Game\r\n", "install", "Name", nullptr}, // the blank is key
        {"[INSTALL]\nname=Game", "install", "NAME", "Game"},
        {"Name=Top\r\n[other]\r\nx=1", "install", "Name", "Top"}, // before any header
        {"[install\r\nName=Game", "instal", "Name", "Game"},      // no ']': last char dropped
        {"[install\r\nName=Game", "install", "Name", nullptr},
        {"[install]\r\nName=A\\nB", "install", "Name", "A\nB"},
        {"[install]\r\nName=A\\tB", "install", "Name", "A"},
        {"[install]\r\nName=\r\nName=Later", "install", "Name", "Later"},
        {"[install]\r\n'Name=x\r\nName=y", "install", "Name", "y"},
        {"[install]\r\n;Name=x", "install", "Name", nullptr},
        {"[install]\r\n;Name=x", "install", ";Name", "x"},
        {"[install]\r\n\t\tName\t\t= = Game Title  \tignored", "install", "Name", "Game Title  "},
        {"[install]\r\nNameOnly\r\n=x\r\nName=ok", "install", "Name", "ok"},
        {"[other]\r\nName=Wrong\r\n[install]\r\nName=Right", "install", "Name", "Right"},
        {"[a]\r\nName=1\r\n[a]\r\nName=2", "a", "Name", "1"}, // first match wins
        // A '[' inside a value of a skipped section ends the skipping there.
        {"[other]\r\nv=x[y\r\nName=Found", "install", "Name", "Found"},
        // Double-byte text whose trail bytes are a backslash or a bracket.
        {"[install]\r\nTitle=表示\\n", "install", "Title", "表示\n"},
        {"[install]\r\nTitle=\x95\x5Cn", "install", "Title", "\x95\x5Cn"},
        {"[\x83\x5B\x83\x80]\r\nName=Game", "\x83\x5B\x83\x80", "Name", "Game"},
        {"[\x83\x5D]\r\nName=G", "\x83\x5D", "Name", "G"},
        {"[install]\r\n\x83\x5D=v", "install", "\x83\x5D", "v"},
        {"", "install", "Name", nullptr},
        // A header that begins with "[[" once made the reader go back to it for ever.
        {"[install]\r\nName=x\r\n[[notes]]", "install", "Brand", nullptr},
        {"[[notes]]\r\nName=skipped\r\n[install]\r\nName=ok", "install", "Name", "ok"},
        {"[a][[b]\r\n[[[\r\nName=n\r\n[install]\r\nName=ok", "install", "Name", "ok"},
    };
    for (const auto& c : cases) {
        OCString text;
        text.Assign(c.text);
        OCString out;
        out.Assign("default");
        OCIniFile ini;
        EXPECT_EQ(ini.FindValue(c.section, c.key, out, text), c.expected != nullptr) << c.text;
        EXPECT_STREQ(out.GetText(), c.expected ? c.expected : "default") << c.text;
    }
}

TEST(OCIniFile, ManyHeadersBeforeTheSection)
{
    // 512 KiB of other sections: every header is passed once.
    std::string text;
    // Each round adds five bytes, which makes over 100,000 headers. A reader that went back over
    // the earlier ones at each header would take far too long here.
    while (text.size() < 512 * 1024)
        text += "[h]\r\n";
    text += "[install]\r\nName=Last\r\n";
    OCString content;
    content.Assign(text.c_str());
    OCString out;
    OCIniFile ini;
    EXPECT_TRUE(ini.FindValue("install", "Name", out, content));
    EXPECT_STREQ(out.GetText(), "Last");
}

TEST(OCIniFile, ReadValueFromDiskAndArchive)
{
    ScopedTempFolder folder("ini");
    ScopedCurrentDirectory current(folder.Path());
    WritePak("install.pak", {{"install.ini", "[install]\r\nName=Packed\r\n", true}}, 2);
    OCIniFile ini;
    OCString name;
    name.Assign("Installer");
    ini.ReadValue("install", "Name", name, "install.ini");
    EXPECT_STREQ(name.GetText(), "Packed");

    // A file on the disk goes before the archive's entry of the same name, so the value changes
    // from "Packed" to "Loose" though the pak is still there.
    WriteWholeFile("install.ini", "[install]\r\nName=Loose\r\n");
    ini.ReadValue("install", "Name", name, "install.ini");
    EXPECT_STREQ(name.GetText(), "Loose");
}

TEST(OCIniFile, WriteValueOfTheKeyNul)
{
    // Where the section exists, in any letter case, the new line goes to its top, below empty
    // lines and above an older nul, which stays. Where it does not, a block is added at the end
    // without a closing line end; an empty line sets it off from earlier content, and a new file
    // starts directly with the header.
    struct {
        const char* before; // nullptr: no file
        const char* after;
    } cases[] = {
        {nullptr, "[rename]\r\nnul=C:\\TEMP\\INSTALL.EXE"},
        {"[rename]", "[rename]\r\nnul=C:\\TEMP\\INSTALL.EXE\r\n"},
        {"[rename]\r\nnul=X\r\n", "[rename]\r\nnul=C:\\TEMP\\INSTALL.EXE\r\nnul=X\r\n"},
        {"[other]\r\na=1\r\n[RENAME]\r\n\r\nnul=X",
         "[other]\r\na=1\r\n[RENAME]\r\n\r\nnul=C:\\TEMP\\INSTALL.EXE\r\nnul=X"},
        {"[other]\r\na=1", "[other]\r\na=1\r\n\r\n[rename]\r\nnul=C:\\TEMP\\INSTALL.EXE"},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, so no file is left from the one before, and the case
        // without a file really starts with none.
        ScopedTempFolder folder("wininit");
        const std::string path = folder / "WININIT.INI";
        if (c.before)
            WriteWholeFile(path, c.before);
        OCIniFile ini;
        ini.WriteValue("rename", "nul", "C:\\TEMP\\INSTALL.EXE", path.c_str());
        EXPECT_EQ(ReadWholeFile(path), c.after) << (c.before ? c.before : "(no file)");
    }

    // A second run adds a second entry; the first survives.
    ScopedTempFolder folder("twice");
    const std::string path = folder / "WININIT.INI";
    OCIniFile ini;
    ini.WriteValue("rename", "nul", "A", path.c_str());
    ini.WriteValue("rename", "NUL", "B", path.c_str());
    // "NUL" is written as given and goes above the older entry. No line end follows "nul=A"
    // because the first run wrote none.
    EXPECT_EQ(ReadWholeFile(path), "[rename]\r\nNUL=B\r\nnul=A");
}

TEST(OCIniFile, WriteValueOfOtherKeysAppendsABlock)
{
    ScopedTempFolder folder("block");
    const std::string path = folder / "a.ini";
    WriteWholeFile(path, "[install]\r\nName=Game\r\n");
    OCIniFile ini;
    ini.WriteValue("install", "Name", "Other", path.c_str());
    // Unlike nul, this key is not placed in the section that exists: a second [install] block is
    // added at the end.
    EXPECT_EQ(ReadWholeFile(path), "[install]\r\nName=Game\r\n\r\n[install]\r\nName=Other");
    OCString value;
    ini.ReadValue("install", "Name", value, path.c_str());
    // Reading stops at the first match, so the value that stood there before still wins over the
    // appended one.
    EXPECT_STREQ(value.GetText(), "Game");
}

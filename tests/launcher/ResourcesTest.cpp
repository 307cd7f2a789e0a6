/*
 * Checks the resources built into install.exe against fixed expected values. The fixture maps the
 * program as data for the length of a test and hands out resources as byte strings, so a missing
 * one shows up as an empty string. The dialog test walks an extended template by hand with At and
 * SkipField, carrying one running offset from field to field; a wrong step there would misplace
 * the later reads. The other test asks the version API for the same program's version block and
 * searches the manifest text.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The shipped program's resources, read as data.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryExA((ModuleFolder() + "\\install.exe").c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // loaded module.
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }

    std::string Resource(LPCSTR type, LPCSTR name, WORD language)
    {
        HRSRC info = FindResourceExA(module, type, name, language);
        if (!info)
            return {};
        const char* data = static_cast<const char*>(LockResource(LoadResource(module, info)));
        // The locked pointer belongs to the loaded module, so the bytes are copied and outlive
        // TearDown.
        return std::string(data, SizeofResource(module, info));
    }

    HMODULE module = nullptr;
};

const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

template <typename T>
T At(const std::string& bytes, size_t offset)
{
    T value;
    // Template fields may lie at offsets unaligned for T, hence memcpy instead of a cast. There is
    // no bounds check: offset + sizeof(T) must stay within bytes.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Skips a sz_Or_Ord field; returns the offset behind it and its text.
size_t SkipField(const std::string& bytes, size_t offset, std::wstring* text = nullptr)
{
    // 0xFFFF announces a two-byte ordinal: four bytes in all, and text is left untouched.
    // Otherwise the field is a zero-terminated wide string, so an empty one takes two bytes.
    if (At<WORD>(bytes, offset) == 0xFFFF)
        return offset + 4;
    std::wstring value;
    while (WORD c = At<WORD>(bytes, offset)) {
        value.push_back(static_cast<wchar_t>(c));
        offset += 2;
    }
    if (text)
        *text = value;
    return offset + 2;
}

} // namespace

TEST_F(ProgramResources, MenuDialogTemplate)
{
    const std::string t = Resource(RT_DIALOG, MAKEINTRESOURCEA(112), kJapanese);
    // The fixed part of an extended template is 26 bytes long; the menu field begins right behind
    // it.
    ASSERT_GT(t.size(), 26u);
    EXPECT_EQ(At<WORD>(t, 2), 0xFFFF); // extended template
    EXPECT_EQ(At<DWORD>(t, 8), 0x00040000u);
    EXPECT_EQ(At<DWORD>(t, 12), 0x80C80AC0u);
    ASSERT_EQ(At<WORD>(t, 16), 5);
    EXPECT_EQ(At<short>(t, 22), 277);
    EXPECT_EQ(At<short>(t, 24), 187);
    size_t offset = SkipField(t, 26); // menu
    offset = SkipField(t, offset);    // class
    std::wstring caption, font;
    offset = SkipField(t, offset, &caption);
    EXPECT_EQ(caption, L"InstallMenu");
    EXPECT_EQ(At<WORD>(t, offset), 9);
    // Six bytes lie between the caption and the font name: point size and weight (two each),
    // italic and charset (one each).
    offset = SkipField(t, offset + 6, &font);
    EXPECT_EQ(font, L"ＭＳ Ｐゴシック");

    const struct {
        DWORD id;
        short y;
        const wchar_t* text;
    } buttons[] = {{1000, 14, L"GAMESTART"},
                   {1001, 50, L"INSTALL"},
                   {1002, 86, L"DIRECTX"},
                   {1003, 122, L"UNINSTALL"},
                   {1004, 158, L"EXIT"}};
    for (const auto& b : buttons) {
        // Items start on four-byte boundaries, so an offset of 61 becomes 64 and 64 stays.
        offset = (offset + 3) & ~size_t(3);
        EXPECT_EQ(At<DWORD>(t, offset + 8), 0x4001800Bu) << b.id; // hidden, owner-drawn
        EXPECT_EQ(At<short>(t, offset + 12), 196);
        EXPECT_EQ(At<short>(t, offset + 14), b.y);
        EXPECT_EQ(At<short>(t, offset + 16), 68);
        EXPECT_EQ(At<short>(t, offset + 18), 19);
        EXPECT_EQ(At<DWORD>(t, offset + 20), b.id);
        offset = SkipField(t, offset + 24); // class
        std::wstring text;
        offset = SkipField(t, offset, &text);
        EXPECT_EQ(text, b.text);
        // The item ends with a two-byte count and that many bytes of creation data.
        offset += 2 + At<WORD>(t, offset);
    }
}

TEST_F(ProgramResources, IconVersionAndManifest)
{
    EXPECT_FALSE(Resource(RT_GROUP_ICON, MAKEINTRESOURCEA(103), kJapanese).empty());

    char path[MAX_PATH];
    lstrcpyA(path, (ModuleFolder() + "\\install.exe").c_str());
    DWORD ignored = 0;
    std::string version(GetFileVersionInfoSizeA(path, &ignored), '\0');
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, static_cast<DWORD>(version.size()), &version[0]));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueA(version.data(), "\\", reinterpret_cast<void**>(&fixed), &size));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00010002u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010001u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    for (const char* key : {"FileDescription", "InternalName", "OriginalFilename"}) {
        char* value = nullptr;
        // The block name is language and code page in hex; 0411 is kJapanese, (1 << 10) | 0x11.
        const std::string query = std::string("\\StringFileInfo\\041104b0\\") + key;
        ASSERT_TRUE(
            VerQueryValueA(version.data(), query.c_str(), reinterpret_cast<void**>(&value), &size))
            << key;
        EXPECT_STREQ(value, std::string(key) == "OriginalFilename" ? "install.exe" : "install");
    }

    const std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEA(1), kJapanese);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"), std::string::npos);
    EXPECT_NE(manifest.find("e2011457-1546-43c5-a5fe-008deee3d3f0"), std::string::npos);
}

// The program's own SHA-256 against the standard's examples and the padding's boundaries (the
// expected sums from Python's hashlib); the differential fuzz target compares it with OpenSSL.
#include "core/Sha256.h"
#include "core/SumsList.h"

#include <gtest/gtest.h>

namespace {

// The examples through one path of the hash: the processor's instructions or the plain code.
void CheckExamples();

// Sets the path for the test, and the default back after it.
struct Path {
    explicit Path(bool instructions) { core::Sha256::AllowInstructions(instructions); }
    ~Path() { core::Sha256::AllowInstructions(true); }
};

} // namespace

TEST(Sha256, StandardExamplesAndPaddingBoundaries)
{
    const Path plain(false);
    EXPECT_FALSE(core::Sha256::UsesInstructions());
    CheckExamples();
}

TEST(Sha256, TheProcessorsInstructionsGiveTheSameSums)
{
    // qemu 7.2, which runs the 32-bit tests, reports no SHA instructions: there the plain path
    // is all the program uses.
    if (!core::Sha256::ProcessorHasInstructions())
        GTEST_SKIP() << "this processor has no SHA instructions";
    const Path instructions(true);
    EXPECT_TRUE(core::Sha256::UsesInstructions());
    CheckExamples();
}

namespace {

void CheckExamples()
{
    EXPECT_EQ(core::Sha256Hex("", 0),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(core::Sha256Hex("abc", 3),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(core::Sha256Hex(two.data(), two.size()),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // Bytes (i * 7 + 3) & 0xFF: the lengths around the one block a length still fits in.
    const struct {
        size_t length;
        const char* sum;
    } cases[] = {
        {55, "e7313d333c272e639f790978283f9eb392e843d0f29b7016828bb1daa4aac70b"},
        {56, "4324d65f3c103567f5589c710bc08f8523f929a9272e3af36fc968e52abc6c27"},
        {63, "81c80242132f230c3bd41b3e63bbcff16107339549214a99614ff26664625055"},
        {64, "39e3d7b6b5d075d37d053ad89b24b41bef4f3c29760c84447cab3f3be1882241"},
        {65, "aacca6ff74fdbb296d165a45cecfa04e5127bc008770fbbdd48006f2d2fae95e"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        for (size_t i = 0; i < c.length; ++i)
            bytes += static_cast<char>((i * 7 + 3) & 0xFF);
        EXPECT_EQ(core::Sha256Hex(bytes.data(), bytes.size()), c.sum) << c.length;
    }
    // A million 'a', fed in uneven pieces.
    core::Sha256 hash;
    const std::string piece(1024, 'a');
    size_t fed = 0;
    for (size_t step = 1; fed < 1000000; step = step % 1000 + 13) { // 1 .. 1012 bytes
        const size_t n = std::min(step, 1000000 - fed);
        hash.Update(piece.data(), n);
        fed += n;
    }
    EXPECT_EQ(hash.HexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

} // namespace

TEST(SumsList, ReadsWhatItWritesAndRefusesTheRest)
{
    const std::string a(64, 'a'), b(64, 'B');
    const std::string text = sums::WriteList({{a, "install.exe"}, {a, "directX/dxsetup.exe"}});
    EXPECT_EQ(text, a + " *directX/dxsetup.exe\n" + a + " *install.exe\n");
    const auto entries = sums::ParseList(text.data(), text.size());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, "directX/dxsetup.exe");
    // sha256sum's text mode (two blanks), CR LF line ends and upper-case digits read as well.
    const std::string other = b + "  readme.txt\r\n";
    ASSERT_EQ(sums::ParseList(other.data(), other.size())[0].digest, std::string(64, 'b'));
    const struct {
        const char* what;
        std::string text;
        const char* why;
    } damaged[] = {
        {"a short sum", "abc *x\n", "line 1: not 64 hex digits"},
        {"no blank", a + "x*install.exe\n", "line 1: not 64 hex digits"},
        {"not hex", std::string(64, 'g') + " *x\n", "the sum is not 64 hex digits"},
        {"outside", a + " *../secret\n", "does not lie inside the disc"},
        {"absolute", a + " */etc/passwd\n", "does not lie inside the disc"},
        {"a drive", a + " *C:/x\n", "does not lie inside the disc"},
        {"a backslash", a + " *a\\b\n", "does not lie inside the disc"},
        {"twice", a + " *Setup.exe\n" + a + " *setup.EXE\n", "line 2: setup.EXE is listed twice"},
        {"an empty line", a + " *x\n\n", "line 2: an empty line"},
        {"not UTF-8", a + " *caf\xE9\n", "does not lie inside the disc"},
        {"too large", std::string(16u * 1024 * 1024 + 1, 'x'), "larger than 16 MiB"},
        // What Windows opens as a device or as another file: never read by the menu's check.
        {"a device", a + " *COM1\n", "a device"},
        {"a device in any case", a + " *nul\n", "a device"},
        {"a device with an extension, in a folder", a + " *docs/NUL.txt\n", "a device"},
        {"a superscript device", a + " *LPT\xC2\xB3\n", "a device"},
        {"a trailing dot", a + " *setup.exe.\n", "another file"},
        {"trailing blanks", a + " *SETUP.EXE  \n", "another file"},
        {"nothing listed", "", "it names no file"},
    };
    for (const auto& c : damaged) {
        try {
            sums::ParseList(c.text.data(), c.text.size());
            ADD_FAILURE() << c.what << ": taken";
        } catch (const sums::Damaged& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

// The language pack reader and its rules, on the bytes a disc may hold.
#include "core/LanguagePack.h"

#include <gtest/gtest.h>

// Covers the path of a translation from its tag to its texts. lang::ParsePack turns the bytes of a
// pack into a list of values or throws lang::Damaged, and Find looks a key up in that list.
// SameConversions compares a translated format with the original one, and Candidates turns a
// language tag into the names to try, from which the entry names in the archive are built.
TEST(LanguagePack, ReadsKeysValuesEscapesAndComments)
{
    const std::string text =
        "\xEF\xBB\xBF; a comment\r\n\r\n  Title = Caf\xC3\xA9 \r\n"
        "ErrorBox=Error\\nCode 0x%x: %s\nExitButton=a\\\\b\\tc\\q\nTitle=second\n"
        "VersionFormat=\\s(Version %s)\n";
    const lang::Pack pack = lang::ParsePack(text.data(), text.size());
    // Both Title lines are counted among the five: a repeated key stays in the list, and Find
    // returns the earlier one.
    ASSERT_EQ(pack.values.size(), 5u);
    // Blanks around a value are trimmed, so a leading blank has to be written as \s.
    EXPECT_EQ(*pack.Find("VersionFormat"), " (Version %s)");
    EXPECT_EQ(*pack.Find("Title"), "Caf\xC3\xA9"); // the first of two
    EXPECT_EQ(*pack.Find("ErrorBox"), "Error\nCode 0x%x: %s");
    // An escape the reader does not know, here \q, keeps its backslash.
    EXPECT_EQ(*pack.Find("ExitButton"), "a\\b\tc\\q");
    EXPECT_EQ(pack.Find("Missing"), nullptr);
}

TEST(LanguagePack, RefusesWhatIsNotAPack)
{
    // The case with a zero byte gives its length, 10, because a string built from the bare literal
    // would stop at the zero. The oversized text is all semicolons, otherwise one long comment, so
    // that its size alone can refuse it.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"Latin-1, not UTF-8", "Title=Caf\xE9\n", "not UTF-8"},
        {"an overlong slash", "Title=\xC0\xAF\n", "not UTF-8"},
        {"a surrogate", "Title=\xED\xA0\x80\n", "not UTF-8"},
        {"past U+10FFFF", "Title=\xF4\x90\x80\x80\n", "not UTF-8"},
        {"cut inside a character", "Title=\xE3\x82", "not UTF-8"},
        {"a zero byte", std::string("Title=a\0b\n", 10), "zero byte"},
        {"a line without '='", "Title=x\njust words\n", "line 2: a line without '='"},
        {"a value without a key", " =x\n", "line 1: a value without a key"},
        {"a value past 2 KiB", "Title=" + std::string(2049, 'x') + "\n", "longer than 2 KiB"},
        {"more than 64 KiB", std::string(64 * 1024 + 1, ';'), "larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        try {
            lang::ParsePack(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << c.what << ": read";
        } catch (const lang::Damaged& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    std::string many;
    // The 257 keys differ and together take under 2 KiB, so their number is what refuses the pack.
    for (int n = 0; n < 257; ++n)
        many += "K" + std::to_string(n) + "=v\n";
    EXPECT_THROW(lang::ParsePack(many.data(), many.size()), lang::Damaged);
    // The largest pack that is allowed is read.
    const std::string largest =
        "Title=" + std::string(2048, 'x') + "\n" + std::string(64 * 1024 - 2056, ';');
    // The value has 2048 bytes, one fewer than the refused case above; the comment line after it
    // is far longer, as that limit is for values.
    EXPECT_NO_THROW(lang::ParsePack(largest.data(), largest.size()));
}

TEST(LanguagePack, FormatsMustTakeTheOriginalsArguments)
{
    // A translation is formatted with the arguments meant for the original, so another type, order
    // or number of conversions would read the wrong arguments. The 0x before %x is plain text and
    // may go.
    const struct {
        const char* original;
        const char* translation;
        bool same;
    } cases[] = {
        {"Code 0x%x :%s", "Fehler %x: %s", true},
        {"Code 0x%x :%s", "%s (%x)", false}, // the order counts
        {"%s", "100%% %s", true},            // a percent sign is no conversion
        {"%s", "%s %s", false},              // one argument more than passed
        {"%s", "", false},
        {"%s", "%d", false},
        {"%s", "%5s", false}, // a width is part of the conversion
        {"%s", "%1$s", false},
        {"plain", "schlicht", true},
        {"plain", "100%", false}, // a lone percent sign at the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::SameConversions(c.original, c.translation), c.same) << c.translation;
}

TEST(LanguagePack, TagsAndTheirCandidates)
{
    // The language is put in lower case, the region in upper case, and an underscore becomes a
    // hyphen; the full tag comes before the bare language. A malformed tag gives an empty list,
    // which also keeps path characters out of the entry names.
    const struct {
        const char* tag;
        std::vector<std::string> candidates;
    } cases[] = {
        {"de-AT", {"de-AT", "de"}},
        {"pt_br", {"pt-BR", "pt"}},
        {"JA", {"ja"}},
        {"es-419", {"es-419", "es"}},
        {"", {}},
        {"d", {}},
        {"de-", {}},
        {"de-Austria", {}},
        {"..\\x", {}},
        {"de\\AT", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lang::Candidates(c.tag), c.candidates) << c.tag;
    EXPECT_EQ(lang::PackEntryName("de-AT"), "lang\\de-AT.txt");
    EXPECT_EQ(lang::PictureEntryName("de", "back.png"), "lang\\de\\back.png");
    EXPECT_TRUE(lang::IsKnownKey("Title"));
    EXPECT_TRUE(lang::IsKnownKey("ExitButton"));
    EXPECT_TRUE(lang::IsKnownKey("DirectXQuestion"));
    // Keys are compared with their case, unlike tags.
    EXPECT_FALSE(lang::IsKnownKey("title"));
}

// The one description of install.ini's settings: its look-up, the number and place readers
// every setting shares, and what each kind refuses.
#include "core/MenuLayout.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

// Find looks up the section and key as a pair and returns the table's row, or null when there is
// none.
TEST(Settings, FoundBySectionAndKeyInAnyCase)
{
    // Exit is known in Layout but not in install, and Title the other way round. Button1 and
    // button8 reach the shared button rows; 0, 9 and no number at all do not.
    const struct {
        const char* section;
        const char* key;
        const char* found; // the row's key, null for none
    } cases[] = {
        {"install", "title", "Title"}, {"INSTALL", "CheckDisc", "CheckDisc"},
        {"Layout", "exit", "Exit"},    {"Button1", "Shown", "Shown"},
        {"button8", "run", "Run"},     {"Button9", "Run", nullptr},
        {"Button0", "Run", nullptr},   {"Button", "Run", nullptr},
        {"install", "Exit", nullptr},  {"Layout", "Title", nullptr},
        {"evil", "Title", nullptr},    {"install", "", nullptr},
    };
    for (const auto& c : cases) {
        const settings::Setting* s = settings::Find(c.section, c.key);
        // EXPECT_STREQ takes two nulls as equal, so the rows without a match need no branch. It
        // minds case, which shows that the key has the table's spelling and not the caller's.
        EXPECT_STREQ(s ? s->key : nullptr, c.found) << c.section << " " << c.key;
    }
}

TEST(Settings, NumbersAndPlacesOfAtMostFiveDigits)
{
    // The limit counts digits, not size: 00042 is taken as 42, but 000001 is refused for its sixth
    // digit. Five digits always fit an int, whereas 4294967296 would wrap to 0 in 32 bits.
    const struct {
        const char* text;
        bool taken;
        int value;
    } numbers[] = {{"0", true, 0},       {"99999", true, 99999},  {"00042", true, 42},
                   {"100000", false, 0}, {"", false, 0},          {"-1", false, 0},
                   {"+1", false, 0},     {" 1", false, 0},        {"1x", false, 0},
                   {"000001", false, 0}, {"4294967296", false, 0}};
    for (const auto& n : numbers) {
        // No accepted text can give -7, so finding it afterwards proves that a refusal leaves the
        // caller's value alone.
        int value = -7;
        EXPECT_EQ(settings::ReadNumber(n.text, value), n.taken) << n.text;
        EXPECT_EQ(value, n.taken ? n.value : -7) << n.text;
    }
    int port = 0;
    // The optional bounds refuse a well-formed number outside them: 80 is below 1024.
    EXPECT_FALSE(settings::ReadNumber("80", port, 1024, 65535));
    EXPECT_TRUE(settings::ReadNumber("8080", port, 1024, 65535));
    EXPECT_EQ(port, 8080);
    int x = 0, y = 0;
    EXPECT_TRUE(settings::ReadPlace("238,147", x, y));
    // Checks both numbers at once: 238 * 1000 + 147.
    EXPECT_EQ(x * 1000 + y, 238147);
    for (const char* bad : {"238", "238,", ",147", "238;147", "238,147,1", "1,123456"})
        EXPECT_FALSE(settings::ReadPlace(bad, x, y)) << bad;
}

TEST(Settings, EachKindRefusesWhatTheMenuWouldNotTake)
{
    using settings::Get;
    using settings::Id;
    // The same word can pass for one setting and fail for another: hidden is taken for DirectX but
    // not for Exit. An empty Shown is taken although it is none of the three words, and a title
    // may hold brackets.
    const struct {
        Id id;
        const char* value;
        const char* problem; // "" taken
    } cases[] = {
        {Id::CheckDisc, "yes", ""},
        {Id::CheckDisc, "maybe", "not 1, yes, true or on, nor 0, no, false or off"},
        {Id::LayoutExit, "20,250", ""},
        {Id::LayoutExit, "hidden", "a place is X,Y in pixels (such as 279,251)"},
        {Id::LayoutDirectX, "Hidden", ""},
        {Id::LayoutDirectX, "left", "a place is X,Y in pixels (such as 257,199), or hidden"},
        {Id::ButtonX, "100000", "not a whole number from 0 to 99999"},
        {Id::ButtonShown, "not-installed", ""},
        {Id::ButtonShown, "sometimes", "none of `always`, `installed` or `not-installed`"},
        {Id::Title, "anything [at all]", ""},
        {Id::ButtonShown, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings::ValueProblem(Get(c.id), c.value), c.problem) << c.value;
}

TEST(Settings, TheMenuTakesItsButtonsPlacesAndNamesFromThem)
{
    // What a disc without [Layout] shows, and the keys of the buttons' names.
    const struct {
        // The index into the layout's x and y and into menu::kButtons, which must keep the same
        // order.
        int button;
        settings::Id place, name;
    } rows[] = {{0, settings::Id::LayoutGameStart, settings::Id::GameStartButton},
                {4, settings::Id::LayoutExit, settings::Id::ExitButton}};
    // Empty text has no [Layout], so each place comes from its default.
    const menu::Layout none = menu::ReadLayout("", ini::Cp932Rules());
    for (const auto& r : rows) {
        EXPECT_EQ(none.x[r.button], settings::Get(r.place).x);
        EXPECT_EQ(none.y[r.button], settings::Get(r.place).y);
        EXPECT_STREQ(menu::kButtons[r.button].nameSetting, settings::Key(r.name));
    }
    // The loop compares two tables that could change together; this fixed number, 238 * 1000 +
    // 147, would catch that.
    EXPECT_EQ(none.x[0] * 1000 + none.y[0], 238147); // the places discs have always had
}

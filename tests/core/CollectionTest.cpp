// A collection's sections as the menu and paktool read them: conditions, products, runtimes,
// and the publisher's buttons that act for a product; hostile values refused in the
// publisher's words. Portable parsing, run at both widths.
#include "core/CodePage.h"
#include "core/Collection.h"
#include "core/ExtraButtons.h"

#include <gtest/gtest.h>

using collection::Condition;

// ParseCondition answers in two ways: it returns the reason for a refusal, empty when the text is
// taken, and it fills the Condition passed in.
TEST(Collection, ConditionsAreReadOrRefusedWithTheirReason)
{
    // The refused rows sit next to accepted ones. Product numbers run from 1 to 8, so 0 and 9
    // fail. A value: text splits at its last backslash: HKLM\SOFTWARE\Maker\Version gives the key
    // SOFTWARE\Maker and the value Version, while HKLM\Version leaves no key and is refused.
    const struct {
        const char* text;
        const char* problem; // "" when taken
        Condition::Kind kind;
        const char* key;
        const char* valueName;
    } cases[] = {
        {"installed:2", "", Condition::Kind::Installed, "", ""},
        {"NOT-INSTALLED:8", "", Condition::Kind::NotInstalled, "", ""},
        {"key:HKLM\\SOFTWARE\\Maker\\Game", "", Condition::Kind::Key, "SOFTWARE\\Maker\\Game", ""},
        {"key:hkcu\\Software\\x", "", Condition::Kind::Key, "Software\\x", ""},
        {"value:HKLM\\SOFTWARE\\Maker\\Version", "", Condition::Kind::Value, "SOFTWARE\\Maker",
         "Version"},
        {"file:data\\addon.pak", "", Condition::Kind::File, "", ""},
        {"installed:9", "installed: and not-installed: take a product's number, 1 to 8"},
        {"installed:0", "installed: and not-installed: take a product's number, 1 to 8"},
        {"key:HKLM\\..\\..\\SAM", "a registry path has no empty, . or .. part"},
        {"key:HKLM\\SOFTWARE\\\\x", "a registry path has no empty, . or .. part"},
        {"key:HKCR\\x", "a registry path starts with HKLM\\ or HKCU\\"},
        {"value:HKLM\\Version", "value: names a key and its value"},
        {"file:..\\..\\Windows\\win.ini", "file: names a file inside the game's folder"},
        {"file:C:\\x.txt", "file: names a file inside the game's folder"},
        {"file:con", "file: names a file inside the game's folder"},
        {"exists:x", "a condition is installed:N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Condition read;
        const std::string problem = collection::ParseCondition(c.text, read, core::IsCp932LeadByte);
        // Only the start of the reason is compared, as long as the row's text. For a taken row
        // that is zero characters and matches whatever came back, so the empty check below is what
        // proves acceptance.
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem);
        // Refused rows leave out the last fields, so key and valueName are null there. Comparing a
        // string with them would be undefined behaviour, hence the early continue.
        if (*c.problem)
            continue;
        EXPECT_TRUE(problem.empty()) << problem;
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.key, c.key);
        EXPECT_EQ(read.valueName, c.valueName);
    }
}

TEST(Collection, ProductsAndRuntimesFromTheirSections)
{
    // Each section is either sound or has one thing wrong, so each message can be traced to its
    // cause. [Product9] lies past the last number, 8: it is skipped without a message.
    const std::string ini =
        "[install]\r\nName=Main\r\n"
        "[Product2]\r\nName=Two\r\nBrand=B\r\ninstall=two\\setup.exe /s\r\nPrerequisites=2, 1\r\n"
        "[Product3]\r\nBrand=B\r\n"
        "[Product9]\r\nName=Nine\r\nBrand=B\r\n"
        "[Product4]\r\nName=Four\r\nBrand=B\r\nGUID={G4}\r\nPrerequisites=9\r\n"
        "[Prerequisite1]\r\nRun=redist\\vc.exe /q\r\nUnless=key:HKLM\\SOFTWARE\\VC\r\n"
        "Success=0,3010\r\n"
        "[Prerequisite2]\r\nName=DX\r\n"
        "[Prerequisite3]\r\nRun=a.exe\r\nUnless=key:HKLM\\..\r\n"
        "[Prerequisite4]\r\nRun=b.exe\r\nSuccess=x\r\n";
    // Both readers append to this one list, so its order is products first, then prerequisites.
    std::vector<std::string> problems;
    const auto products = collection::ReadProducts(ini, ini::Cp932Rules(), &problems);
    // Products 2 and 4 remain. A bad Prerequisites= is reported but does not cost product 4 its
    // place, whereas the missing Name drops product 3.
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].number, 2);
    EXPECT_EQ(products[0].install, "two\\setup.exe /s");
    // The numbers stay in the order written, not sorted, and the blank after the comma is skipped.
    EXPECT_EQ(products[0].prerequisites, (std::vector<int>{2, 1}));
    EXPECT_EQ(products[0].UninstallKey(), "B");
    // GUID wins over Brand as the uninstall key: product 4 has both, product 2 only Brand.
    EXPECT_EQ(products[1].UninstallKey(), "{G4}");
    const auto runtimes = collection::ReadPrerequisites(ini, ini::Cp932Rules(), &problems);
    // A runtime is stricter than a product: an Unless or Success that cannot be read drops the
    // whole section, so only [Prerequisite1] is left.
    ASSERT_EQ(runtimes.size(), 1u);
    EXPECT_TRUE(runtimes[0].hasUnless);
    EXPECT_EQ(runtimes[0].success, (std::vector<uint32_t>{0, 3010}));
    const std::vector<std::string> said = {
        "[Product3] needs Name and Brand",
        "[Product4] Prerequisites= lists numbers of [Prerequisite1] .. [Prerequisite8]",
        "[Prerequisite2] needs Run", "[Prerequisite3] Unless=key:HKLM\\..: a registry path",
        "[Prerequisite4] Success=x: exit codes"};
    // Stops the test here on a wrong count, since the loop would otherwise index past the end of
    // problems.
    ASSERT_EQ(problems.size(), said.size());
    for (size_t i = 0; i < said.size(); ++i)
        EXPECT_EQ(problems[i].substr(0, said[i].size()), said[i]);
}

TEST(Collection, ARuntimesExitCodeIsDoneRestartOrFailed)
{
    // Classify looks beyond the runtime's own list: 1638 is Done, and 3010 and 1641 ask for a
    // restart, though success holds only 0 and 7. Other unlisted codes fail, including 0xFFFFFFFF,
    // which is an exit code of -1 read as unsigned.
    collection::Prerequisite p;
    p.success = {0, 7};
    const struct {
        uint32_t code;
        collection::Outcome outcome;
    } cases[] = {{0, collection::Outcome::Done},
                 {7, collection::Outcome::Done},
                 {1638, collection::Outcome::Done},
                 {3010, collection::Outcome::RestartNeeded},
                 {1641, collection::Outcome::RestartNeeded},
                 {1, collection::Outcome::Failed},
                 {0xFFFFFFFFu, collection::Outcome::Failed}};
    for (const auto& c : cases)
        EXPECT_EQ(collection::Classify(p, c.code), c.outcome) << c.code;
}

namespace {

// Told states, and which conditions hold.
struct Told : extra::Machine {
    // Nine places, so that product numbers 1 to 8 index the array directly; place 0 stays unused.
    bool installed[9] = {};
    bool keys = false;
    bool Installed(int n) override { return n >= 1 && n <= 8 && installed[n]; }
    // One switch answers for whatever condition is asked, so a test turns them on or off together.
    bool Holds(const Condition&) override { return keys; }
};

} // namespace

TEST(Collection, AProductsButtonShowsByItsProductsStateAndItsConditions)
{
    // Buttons 1 to 5 are sound and 6 to 8 each carry one bad value. PLAY in capitals shows that
    // the action is read in any case.
    const std::string ini =
        "[Button1]\r\nPictures=a\r\nX=1\r\nY=1\r\nProduct=2\r\nAction=install\r\n"
        "[Button2]\r\nPictures=a\r\nX=1\r\nY=1\r\nProduct=2\r\nAction=PLAY\r\n"
        "[Button3]\r\nPictures=a\r\nX=1\r\nY=1\r\nProduct=2\r\nAction=install\r\nShown=always\r\n"
        "[Button4]\r\nPictures=a\r\nX=1\r\nY=1\r\nOpen=a.txt\r\nHiddenIf=key:HKCU\\Software\\x\r\n"
        "[Button5]\r\nPictures=a\r\nX=1\r\nY=1\r\nOpen=a.txt\r\nShownIf=installed:3\r\n"
        "[Button6]\r\nPictures=a\r\nX=1\r\nY=1\r\nProduct=9\r\nAction=install\r\n"
        "[Button7]\r\nPictures=a\r\nX=1\r\nY=1\r\nProduct=2\r\nAction=delete\r\n"
        "[Button8]\r\nPictures=a\r\nX=1\r\nY=1\r\nOpen=a.txt\r\nShownIf=file:..\\x\r\n";
    std::vector<std::string> problems;
    const auto buttons = extra::ReadButtons(ini, ini::Cp932Rules(), &problems);
    // A bad Product, Action or ShownIf drops the button as well as reporting it, so place i in the
    // list is [Button i+1].
    ASSERT_EQ(buttons.size(), 5u);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].rfind("[Button6] Product=9 Action=install: Product is", 0), 0u);
    EXPECT_EQ(problems[1].rfind("[Button7] Product=2 Action=delete", 0), 0u);
    EXPECT_EQ(problems[2].rfind("[Button8] ShownIf=file:..\\x: file: names", 0), 0u);
    // One digit per button in list order, so a failed comparison shows which button is wrong.
    const auto seen = [&](Told& m) {
        std::string s;
        for (const auto& b : buttons)
            s += extra::IsShown(b, m) ? '1' : '0';
        return s;
    };
    Told m;
    // Product 2 is not installed: install shows, play hides, and Shown=always keeps button 3
    // visible. Button 4 shows because its HiddenIf does not hold; button 5 hides because its
    // ShownIf does not.
    EXPECT_EQ(seen(m), "10110");
    m.installed[2] = true;
    EXPECT_EQ(seen(m), "01110");
    m.installed[3] = true;
    m.keys = true;
    // Both conditions now hold, which swaps the last two digits: HiddenIf hides button 4 and
    // ShownIf shows button 5.
    EXPECT_EQ(seen(m), "01101");
    // Only the main game's state known: product 2 not installed, no key there.
    EXPECT_TRUE(extra::IsShown(buttons[0], true));
    // The true is the main game's state. Were it taken for product 2, both answers would be
    // reversed.
    EXPECT_FALSE(extra::IsShown(buttons[1], true));
}

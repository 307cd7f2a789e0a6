// The disc check before INSTALL: the workers against a folder with one fault of each kind,
// the reader's seam failing or cancelling half-way, and the window with the player's box.
#include "launcher/CheckWindow.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using disccheck::Finding;
using disccheck::Problem;

// Published sums (FIPS 180-2's examples and the empty message), not computed here.
const char kSumAbc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const char kSumEmpty[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const char kSumLong[] = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
const char kTextLong[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

// "日本.txt" and a Devanagari name that no ANSI code page of Windows holds, in UTF-8.
const char kJapaneseListed[] = "\xE6\x97\xA5\xE6\x9C\xAC.txt";
const char kDevanagariListed[] = "\xE0\xA4\x97.txt";

std::wstring Wide(const std::string& utf8)
{
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

void WriteUtf8Named(const std::string& folder, const std::string& name, const std::string& bytes)
{
    HANDLE file = CreateFileW((Wide(folder) + L"\\" + Wide(name)).c_str(), GENERIC_WRITE, 0,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The reader's seam: ReadFile, except that at failAt it fails, or asks whoever is given to
// cancel (once), and counts how often that point was reached.
std::atomic<uint64_t> failAt{~0ull};
std::atomic<int> reachedFailPoint{0};
std::atomic<bool> cancelAtFailPoint{false};
disccheck::DiscCheck* cancelTarget = nullptr;

BOOL CALLBACK FindCheckWindow(HWND window, LPARAM found)
{
    if (GetDlgItem(window, kCheckBar))
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

DWORD testThread = 0;
// What the window showed when the reader reached the fail point with showing set: its two
// lines, once they named the file being read.
std::atomic<bool> showing{false};
std::wstring shownProgress, shownFile;

std::wstring TextOf(HWND window, int id)
{
    wchar_t text[256] = {};
    GetWindowTextW(GetDlgItem(window, id), text, 256);
    return text;
}

// A read that does not return until the test lets it (a serial port that sends nothing):
// set, the fail point blocks on it; readReturned tells when it did.
HANDLE blockRead = nullptr;
std::atomic<bool> readReturned{false};

BOOL SeamRead(HANDLE file, void* buffer, DWORD size, DWORD* read, uint64_t offset)
{
    if (offset == failAt) {
        ++reachedFailPoint;
        if (!cancelAtFailPoint) {
            SetLastError(ERROR_CRC); // what a bad sector answers after the drive's retries
            return FALSE;
        }
        if (showing && reachedFailPoint == 1) {
            HWND window = nullptr;
            WaitUntil(
                [&] {
                    EnumThreadWindows(testThread, FindCheckWindow,
                                      reinterpret_cast<LPARAM>(&window));
                    return window && TextOf(window, kCheckFileText) == L"data\\big.bin" &&
                           TextOf(window, kCheckProgressText).find(L"of 4 MB") !=
                               std::wstring::npos;
                },
                20000);
            if (window) {
                shownFile = TextOf(window, kCheckFileText);
                shownProgress = TextOf(window, kCheckProgressText);
            }
            return ReadFile(file, buffer, size, read, nullptr);
        }
        if (reachedFailPoint == 1) {
            if (cancelTarget) {
                cancelTarget->Cancel();
            } else {
                // Cancel pressed in the window; reading goes on once it has taken it.
                // The workers start before the window opens: wait for it first.
                HWND window = nullptr;
                WaitUntil(
                    [&] {
                        EnumThreadWindows(testThread, FindCheckWindow,
                                          reinterpret_cast<LPARAM>(&window));
                        return window != nullptr && IsWindowVisible(window);
                    },
                    20000);
                PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                WaitUntil([&] { return !IsWindowEnabled(GetDlgItem(window, IDCANCEL)); }, 20000);
            }
            if (blockRead) {
                WaitForSingleObject(blockRead, 120000);
                readReturned = true;
                SetLastError(ERROR_SEM_TIMEOUT);
                return FALSE;
            }
        }
    }
    return ReadFile(file, buffer, size, read, nullptr);
}

class DiscCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        failAt = ~0ull;
        reachedFailPoint = 0;
        cancelAtFailPoint = false;
        cancelTarget = nullptr;
        blockRead = nullptr;
        readReturned = false;
        showing = false;
        shownProgress.clear();
        shownFile.clear();
        testThread = GetCurrentThreadId();
        CreateDirectoryA((disc / "sub").c_str(), nullptr);
        WriteWholeFile(disc / "a.txt", "abc");
        WriteWholeFile(disc / "sub\\long.txt", kTextLong);
        WriteWholeFile(disc / "bad.txt", "abd"); // one byte changed
        WriteWholeFile(disc / "locked.txt", "abc");
        WriteWholeFile(disc / "empty.txt", "");
        WriteUtf8Named(disc.Path(), kJapaneseListed, "abc");
        WriteUtf8Named(disc.Path(), kDevanagariListed, "abc");
        WriteList({{kSumAbc, "a.txt"},
                   {kSumLong, "sub/long.txt"},
                   {kSumAbc, "bad.txt"},
                   {kSumAbc, "gone.txt"},
                   {kSumAbc, "locked.txt"},
                   {kSumEmpty, "empty.txt"},
                   {kSumAbc, kJapaneseListed},
                   {kSumAbc, kDevanagariListed}});
    }

    void WriteList(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        std::string text;
        for (const auto& [digest, path] : rows)
            text += digest + " *" + path + "\n";
        WriteWholeFile(disc / "install.sha256", text);
    }

    // The check run to its end in pieces of four bytes (so a file takes many, and the
    // pieces go round the ring many times), by one hasher or two (the files dealt between
    // them), whatever the machine's processors.
    std::vector<Finding> Run(bool wideNames, bool* cancelled = nullptr, unsigned hashers = 1)
    {
        disccheck::Options options;
        options.wideNames = wideNames;
        options.read = SeamRead;
        options.pieceSize = 4;
        options.hashers = hashers;
        disccheck::DiscCheck check(disc.Path().c_str(), options);
        cancelTarget = cancelAtFailPoint ? &check : nullptr;
        EXPECT_TRUE(check.Start()) << check.listProblem;
        check.Wait();
        EXPECT_TRUE(check.Finished());
        if (cancelled)
            *cancelled = check.Cancelled();
        const disccheck::Progress last = check.Current();
        if (!check.Cancelled()) {
            EXPECT_EQ(last.done, last.total);
        }
        cancelTarget = nullptr;
        return check.Findings();
    }

    ScopedTempFolder disc{"check"};
};

TEST_F(DiscCheckTest, NamesEveryFileThatIsNotAsListed)
{
    // Held open without sharing: the check's open fails however the file's modes are.
    HANDLE locked = CreateFileA((disc / "locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    struct Case {
        bool wideNames;
        std::vector<std::pair<std::string, Problem>> expected;
    } cases[] = {
        {true,
         {{"bad.txt", Problem::Damaged},
          {"gone.txt", Problem::Missing},
          {"locked.txt", Problem::Unreadable}}},
        // The 9x family's way: a name the code page lacks is said to be so, not missing.
        {false,
         {{"bad.txt", Problem::Damaged},
          {"gone.txt", Problem::Missing},
          {"locked.txt", Problem::Unreadable},
          {kDevanagariListed, Problem::NameUnusable}}},
    };
    for (const Case& c : cases)
        for (unsigned hashers : {1u, 2u}) {
            SCOPED_TRACE(std::string(c.wideNames ? "wide names, " : "ANSI names, ") +
                         std::to_string(hashers) + " hasher(s)");
            const std::vector<Finding> found = Run(c.wideNames, nullptr, hashers);
            std::vector<std::pair<std::string, Problem>> got;
            for (const Finding& f : found) {
                // A Japanese name is a Japanese system's own; elsewhere the ANSI way cannot hold
                // it.
                if (!c.wideNames && f.path == kJapaneseListed && GetACP() != 932) {
                    EXPECT_EQ(f.problem, Problem::NameUnusable);
                    continue;
                }
                got.emplace_back(f.path, f.problem);
            }
            EXPECT_EQ(got, c.expected);
        }
    CloseHandle(locked);
}

TEST_F(DiscCheckTest, AReadErrorHalfWayIsUnreadableAndTheCheckGoesOn)
{
    for (unsigned hashers : {1u, 2u}) {
        SCOPED_TRACE(std::to_string(hashers) + " hasher(s)");
        failAt = 8; // the third piece of sub/long.txt, the only file that long
        reachedFailPoint = 0;
        const std::vector<Finding> found = Run(true, nullptr, hashers);
        EXPECT_EQ(reachedFailPoint, 1);
        ASSERT_EQ(found.size(), 3u);
        EXPECT_EQ(found[0].path, "sub/long.txt");
        EXPECT_EQ(found[0].problem, Problem::Unreadable);
        EXPECT_EQ(found[1].path, "bad.txt");
        EXPECT_EQ(found[1].problem, Problem::Damaged);
    }
}

TEST_F(DiscCheckTest, CancelStopsBeforeTheRest)
{
    for (unsigned hashers : {1u, 2u}) {
        SCOPED_TRACE(std::to_string(hashers) + " hasher(s)");
        failAt = 8;
        reachedFailPoint = 0;
        cancelAtFailPoint = true;
        bool cancelled = false;
        const std::vector<Finding> found = Run(true, &cancelled, hashers);
        EXPECT_EQ(reachedFailPoint, 1);
        EXPECT_TRUE(cancelled);
        // bad.txt, gone.txt and the rest come after sub/long.txt and were never read.
        for (const Finding& f : found)
            EXPECT_NE(f.path, "bad.txt");
    }
}

TEST_F(DiscCheckTest, AListThatCannotBeReadStartsNothing)
{
    const struct {
        const char* text; // null: no list at all
        const char* problem;
    } cases[] = {
        {nullptr, "missing"},
        {"ba7816bf *a.txt\n", "line 1"},
        {"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad *../x\n", "line 1"},
    };
    for (const auto& c : cases) {
        if (c.text)
            WriteWholeFile(disc / "install.sha256", c.text);
        else
            DeleteFileA((disc / "install.sha256").c_str());
        disccheck::DiscCheck check(disc.Path().c_str());
        EXPECT_FALSE(check.Start());
        EXPECT_NE(check.listProblem.find(c.problem), std::string::npos) << check.listProblem;
        EXPECT_FALSE(check.Finished());
    }
}

// The whole step as the menu takes it: the window, then the box when something is wrong.
class CheckBeforeInstallTest : public DiscCheckTest {
protected:
    bool Step(std::vector<int> answers, std::vector<ShownBox>& boxes)
    {
        disccheck::Options options;
        options.read = SeamRead;
        options.pieceSize = 4;
        MessageBoxAnswerer answerer(std::move(answers));
        const bool install = CheckBeforeInstall(nullptr, disc.Path().c_str(), english, options);
        boxes = answerer.Boxes();
        return install;
    }
    OCTexts english{false};
};

TEST_F(CheckBeforeInstallTest, ACleanDiscInstallsAtOnce)
{
    WriteList({{kSumAbc, "a.txt"}, {kSumLong, "sub/long.txt"}});
    std::vector<ShownBox> boxes;
    EXPECT_TRUE(Step({IDNO}, boxes));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CheckBeforeInstallTest, TheBoxNamesWhatIsWrongAndThePlayerDecides)
{
    for (const int answer : {IDNO, IDYES}) {
        std::vector<ShownBox> boxes;
        EXPECT_EQ(Step({answer}, boxes), answer == IDYES);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].wideCaption, L"Checking the disc");
        const std::wstring& text = boxes[0].wideText;
        EXPECT_NE(text.find(L"bad.txt (damaged)\ngone.txt (missing)"), std::wstring::npos);
        EXPECT_NE(text.find(L"Clean the disc"), std::wstring::npos);
        EXPECT_EQ(boxes[0].buttons, (std::vector<int>{IDYES, IDNO}));
    }
}

TEST_F(CheckBeforeInstallTest, TheFirstFewAndHowManyMore)
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int n = 0; n < 11; ++n)
        rows.push_back({kSumAbc, "missing" + std::to_string(n) + ".txt"});
    rows[0].second = "data/missing0.txt"; // named as Windows names it
    WriteList(rows);
    std::vector<ShownBox> boxes;
    EXPECT_FALSE(Step({IDNO}, boxes));
    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring& text = boxes[0].wideText;
    EXPECT_NE(text.find(L"missing7.txt (missing)\nand 3 more files"), std::wstring::npos);
    EXPECT_NE(text.find(L"data\\missing0.txt (missing)"), std::wstring::npos) << text;
    EXPECT_EQ(text.find(L"missing8.txt"), std::wstring::npos);
}

TEST_F(CheckBeforeInstallTest, ADamagedListIsSaidAndAsked)
{
    WriteWholeFile(disc / "install.sha256", "not a list\n");
    std::vector<ShownBox> boxes;
    EXPECT_FALSE(Step({IDNO}, boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].wideText.find(L"list of sums (install.sha256) is damaged"),
              std::wstring::npos);
}

TEST_F(CheckBeforeInstallTest, CancelInTheWindowGoesBackWithoutABox)
{
    failAt = 8;
    cancelAtFailPoint = true; // the window gets Cancel from the reader, as a click would
    std::vector<ShownBox> boxes;
    EXPECT_FALSE(Step({IDYES}, boxes));
    EXPECT_EQ(reachedFailPoint, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CheckBeforeInstallTest, TheWindowShowsTheMegabytesAndTheFileBeingRead)
{
    // 3 MiB read in pieces of 1 MiB; half-way the window is read as a player sees it.
    CreateDirectoryA((disc / "data").c_str(), nullptr);
    WriteWholeFile(disc / "data\\big.bin", std::string(3u << 20, 'x'));
    WriteList({{kSumAbc, "a.txt"}, {kSumAbc, "data/big.bin"}});
    failAt = 1u << 20;
    cancelAtFailPoint = true;
    showing = true;
    disccheck::Options options;
    options.read = SeamRead;
    MessageBoxAnswerer answerer({IDNO});
    EXPECT_FALSE(CheckBeforeInstall(nullptr, disc.Path().c_str(), english, options));
    EXPECT_EQ(shownFile, L"data\\big.bin");
    // What is done of 3 MiB and three bytes, in megabytes rounded up: 4 in all.
    EXPECT_NE(shownProgress.find(L" MB of 4 MB checked"), std::wstring::npos) << shownProgress;
    // big.bin's sum is not its own: the box names it.
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_NE(answerer.Boxes()[0].wideText.find(L"data\\big.bin (damaged)"), std::wstring::npos);
}

TEST_F(CheckBeforeInstallTest, CancelDuringAReadThatNeverReturnsGoesBackAtOnce)
{
    failAt = 8;
    cancelAtFailPoint = true;
    OCHandle release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    blockRead = release.Get();
    std::vector<ShownBox> boxes;
    EXPECT_FALSE(Step({IDYES}, boxes));
    // Back while the read still hangs: the check was left to it, not waited for.
    EXPECT_FALSE(readReturned);
    EXPECT_TRUE(boxes.empty());
    // Let it return: the worker ends and frees the check on its own.
    SetEvent(release.Get());
    EXPECT_TRUE(WaitUntil([] { return readReturned.load(); }, 20000));
    blockRead = nullptr;
}

} // namespace

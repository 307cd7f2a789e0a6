/*
 * Runs paktool.exe as a child process on folders built for each test, then judges it by its exit
 * code, its printed sentences and the files it leaves. Where the launcher has to cope with the
 * same data, the tests also read it in-process through the launcher's own classes and compare the
 * two. CheckDisc supplies a sound disc that a test damages in one place, and Paktool() runs the
 * tool and brings back its output. The classes that read the disc open files by bare name, so a
 * test moves the current directory to the disc before it uses them.
 */
#include "archive/OCFile.h"
#include "archive/OCIniFile.h"
#include "base/OCException.h"
#include "graphics/OCImage.h"
#include "core/PakArchive.h"
#include "core/RgbPicture.h"

#include "PakFixtures.h"
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <png.h>

namespace {

struct ToolRun {
    DWORD exitCode = 99;
    std::string output;
};

// paktool.exe as a publisher runs it, its output captured.
ToolRun Paktool(const std::string& arguments)
{
    // Serves as working directory and holds the output file. It goes away on return, so the output
    // has to be read into the result first, and a relative path in the arguments would end up in
    // here: callers pass full paths.
    ScopedTempFolder out("tool");
    // Started directly, its output into a file: no command interpreter in between.
    const std::string command = "\"" + ModuleFolder() + "\\paktool.exe\" " + arguments;
    const ProcessResult run = RunProcess(command, out.Path(), 60000, out / "out.txt");
    ToolRun result;
    // EXPECT and not ASSERT, because googletest's fatal assertions need a function that returns
    // void. A run that failed to start still returns a result, and the caller's own checks go on.
    EXPECT_TRUE(run.started) << command;
    EXPECT_TRUE(run.ended) << command;
    result.exitCode = run.exitCode;
    result.output = ReadWholeFile(out / "out.txt");
    return result;
}

// Adds the quotes and escapes nothing. A path ending in a backslash would turn the closing quote
// into a literal one under the usual argument rules, so folders are passed without a trailing
// backslash.
std::string Quote(const std::string& s)
{
    return "\"" + s + "\"";
}

// A PNG of one grey: three bytes per pixel, each of them the shade. 64 x 64 makes 12288 bytes of
// rows. The cast comes first so that the product is worked out in size_t.
std::string Solid(int width, int height, uint8_t shade)
{
    PngFixture f;
    f.width = width;
    f.height = height;
    f.colorType = PNG_COLOR_TYPE_RGB;
    f.rows.assign(static_cast<size_t>(width) * height * 3, shade);
    return MakePng(f);
}

// The order counts: "exit" comes last, so exit_03.png is the last entry of the disc. The tests
// that drop the last entry or cut off the archive's end name that picture.
const char* const kPrefixes[5] = {"gamestart", "gameinst", "directX", "uninst", "exit"};

// A disc folder that passes the check; a fault changes one thing of it.
struct CheckDisc {
    // The value of install carries an argument, yet the file on the disc is setup.exe alone, and
    // the check's sentence about a missing installer names just that. Tests search this text for
    // pieces such as "Title=T" or "Brand=OC", so a change here must keep those pieces.
    std::string settings = "[install]\r\nName=Checked\r\nBrand=OC\r\nTitle=T\r\nVersion=1\r\n"
                           "install=setup.exe /s\r\nuninstall=uninst.exe\r\n";
    // Gives 17 entries: install.ini at index 0, back.png at index 1, then three states for each of
    // the five prefixes. Tests reach entries by these positions. The settings are taken as they
    // are at the call, so a later change to them must be put into entry 0 by hand.
    std::vector<pak::WriterEntry> Entries() const
    {
        std::vector<pak::WriterEntry> entries = {{"install.ini", settings, true},
                                                 {"back.png", Solid(400, 300, 10), true}};
        for (const char* prefix : kPrefixes) {
            // The three states differ in shade, 40, 80 and 120. Each is 100 x 20, the size that
            // the position and pixel checks further down count on.
            for (int n = 1; n <= 3; ++n)
                entries.push_back({std::string(prefix) + "_0" + std::to_string(n) + ".png",
                                   Solid(100, 20, static_cast<uint8_t>(40 * n)), true});
        }
        return entries;
    }
    // Takes the entries as an argument so that a test can alter them after Entries() and before
    // writing. The folder must exist already. With programs false, the two files that the settings
    // name are left out and the rest of the disc stays complete.
    void Write(const std::string& folder, std::vector<pak::WriterEntry> entries,
               bool programs = true) const
    {
        WritePak(folder + "\\install.pak", entries, 2);
        for (const char* file : {"install.exe", "DSETUP.dll", "dsetup32.dll"})
            WriteWholeFile(folder + "\\" + file, "x");
        if (programs) {
            WriteWholeFile(folder + "\\setup.exe", "x");
            WriteWholeFile(folder + "\\uninst.exe", "x");
        }
        CreateDirectoryA((folder + "\\directX").c_str(), nullptr);
    }
};

} // namespace

// Packs the same three files with each version and with --store, and reads every archive back in
// three ways: by OCFile, by the list command and by the extract command.
TEST(Paktool, PackedArchivesReadBackThroughTheLaunchersOwnCode)
{
    ScopedTempFolder input("input");
    CreateDirectoryA((input / "pictures").c_str(), nullptr);
    const std::string picture = Solid(64, 64, 99);
    const std::string noise = NoiseBytes(5000);
    WriteWholeFile(input / "pictures\\back.png", picture);
    WriteWholeFile(input / "pictures\\noise.bin", noise);
    WriteWholeFile(input / "install.ini", "[install]\r\nName=Round\r\n");

    for (const char* options : {"--version 0", "--version 1", "--version 2", "--store"}) {
        SCOPED_TRACE(options);
        ScopedTempFolder disc("packed");
        const ToolRun pack =
            Paktool(std::string("pack ") + options + " " + Quote(disc / "install.pak") + " " +
                    Quote(input / "pictures") + " " + Quote(input / "install.ini"));
        ASSERT_EQ(pack.exitCode, 0u) << pack.output;

        // The disc folder holds install.pak and no loose copies, so a bare name that opens here
        // must have come out of the archive. Declared after disc, this object is destroyed before
        // the folder is removed; Windows does not delete a process's current directory.
        ScopedCurrentDirectory current(disc.Path());
        for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"back.png", picture},
                                          {"noise.bin", noise},
                                          {"install.ini", "[install]\r\nName=Round\r\n"}}) {
            OCFile file;
            ASSERT_TRUE(file.Open(name.c_str(), OCFileMode::Read)) << name;
            // The buffer starts at the stated size and shrinks to what Read delivered, so a short
            // read shows up as a difference below instead of being padded with zeros.
            std::string read(file.GetSize(), '\0');
            read.resize(file.Read(&read[0], static_cast<DWORD>(read.size())));
            EXPECT_EQ(read, bytes) << name;
        }

        const ToolRun list = Paktool("list " + Quote(disc / "install.pak"));
        EXPECT_EQ(list.exitCode, 0u);
        // "--version " is 10 characters long, so substr(10) leaves the digit: "--version 1" gives
        // "1". "--store" has 7 characters and substr(10) would throw on it, hence the separate
        // case; the tool packs it as version 2.
        const std::string version =
            std::string(options) == "--store" ? "2" : std::string(options).substr(10);
        EXPECT_NE(list.output.find("version " + version + ", 3 entries"), std::string::npos)
            << list.output;
        EXPECT_NE(list.output.find("install.ini"), std::string::npos);
        // Names keep their folder, with a backslash.
        const std::string archive = ReadWholeFile(disc / "install.pak");
        // Reads the directory without the launcher's file layer, to see the exact name stored. The
        // folder given on the command line is not part of it: pictures\back.png went in as
        // back.png.
        core::MemorySource source(archive.data(), archive.size());
        pak::Directory directory;
        pak::Entry first;
        ASSERT_TRUE(directory.Open(source) && directory.Next(first));
        EXPECT_EQ(first.name, "back.png");

        // The target folder "out" does not exist yet, so the tool has to create it.
        const ToolRun extract =
            Paktool("extract " + Quote(disc / "install.pak") + " " + Quote(disc / "out"));
        EXPECT_EQ(extract.exitCode, 0u) << extract.output;
        EXPECT_EQ(ReadWholeFile(disc / "out\\back.png"), picture);
        EXPECT_EQ(ReadWholeFile(disc / "out\\noise.bin"), noise);
    }
}

// The text in install.pak is a marker: a pack that opened its target before looking at its inputs
// would have overwritten it. The .part file must be gone as well.
TEST(Paktool, AFailedPackLeavesNothingAndTouchesNothing)
{
    ScopedTempFolder disc("failed");
    WriteWholeFile(disc / "install.pak", "the existing archive");
    const ToolRun pack =
        Paktool("pack " + Quote(disc / "install.pak") + " " + Quote(disc / "no such folder"));
    EXPECT_NE(pack.exitCode, 0u);
    EXPECT_NE(pack.output.find("no such folder is neither a file nor a folder"), std::string::npos)
        << pack.output;
    EXPECT_EQ(ReadWholeFile(disc / "install.pak"), "the existing archive");
    EXPECT_EQ(GetFileAttributesA((disc / "install.pak.part").c_str()), INVALID_FILE_ATTRIBUTES);

    // Exit code 2 stands for a command line the tool does not accept, here version 7, and 1 for a
    // job that failed. The marker text then serves as an archive that list cannot read.
    const ToolRun usage =
        Paktool("pack " + Quote(disc / "x.pak") + " --version 7 " + Quote(disc.Path()));
    EXPECT_EQ(usage.exitCode, 2u);
    const ToolRun damaged = Paktool("list " + Quote(disc / "install.pak"));
    EXPECT_EQ(damaged.exitCode, 1u);
    EXPECT_NE(damaged.output.find("paktool: "), std::string::npos);
}

// The Windows build converts UTF-8 settings with the system's own tables; the image writer
// is the Linux build's alone.
TEST(Paktool, DiscOnWindowsStoresSettingsInCodePage932)
{
    // The disc command takes a source folder with pictures, files and install.ini and builds the
    // disc from it. CheckDisc's pictures are reused; its settings are skipped, as each run below
    // writes its own.
    ScopedTempFolder source("source");
    for (const char* folder : {"pictures", "files"})
        CreateDirectoryA((source / folder).c_str(), nullptr);
    for (const pak::WriterEntry& e : CheckDisc().Entries()) {
        if (e.name != "install.ini")
            WriteWholeFile(source / ("pictures\\" + e.name), e.data);
    }
    for (const char* file : {"setup.exe", "uninst.exe", "DSETUP.dll", "dsetup32.dll"})
        WriteWholeFile(source / ("files\\" + std::string(file)), "x");
    WriteWholeFile(source / "program.exe", "the program");
    // The three leading bytes are the UTF-8 byte order mark. The titles are u8 literals because
    // this program's plain literals are code page 932 bytes, while the source settings must be
    // UTF-8.
    const std::string head = "\xEF\xBB\xBF[install]\r\nName=Win\r\nBrand=OC\r\n";
    const std::string tail = "\r\ninstall=setup.exe\r\nuninstall=uninst.exe\r\n";

    WriteWholeFile(source / "install.ini", head + u8"Title=デモ" + tail);
    ScopedTempFolder out("out");
    const ToolRun disc = Paktool("disc " + Quote(source.Path()) + " -o " + Quote(out / "disc") +
                                 " --exe " + Quote(source / "program.exe"));
    ASSERT_EQ(disc.exitCode, 0u) << disc.output;
    EXPECT_EQ(ReadWholeFile(out / "disc\\install.exe"), "the program");
    {
        // The inner block ends the change of current directory before the next runs. The title is
        // read by the launcher's own class, so the comparison covers the converted bytes as the
        // menu gets them.
        ScopedCurrentDirectory current(out / "disc");
        OCIniFile ini;
        OCString title;
        ini.ReadValue("install", "Title", title, "install.ini");
        EXPECT_STREQ(title.GetText(), "デモ"); // code page 932 bytes in this program
    }

    // Code page 932 has no é. The tool must name the key and the character and leave no output
    // folder, not put some similar letter in its place.
    WriteWholeFile(source / "install.ini", head + u8"Title=Café" + tail);
    const ToolRun refused = Paktool("disc " + Quote(source.Path()) + " -o " + Quote(out / "cafe") +
                                    " --exe " + Quote(source / "program.exe"));
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_NE(refused.output.find("(key Title): code page 932, the menu's encoding, cannot hold"),
              std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("(U+00E9)"), std::string::npos) << refused.output;
    EXPECT_EQ(GetFileAttributesA((out / "cafe").c_str()), INVALID_FILE_ATTRIBUTES);

    const ToolRun iso = Paktool("iso " + Quote(out / "disc") + " -o " + Quote(out / "x.iso"));
    EXPECT_EQ(iso.exitCode, 1u);
    EXPECT_NE(iso.output.find("not available in the Windows build"), std::string::npos)
        << iso.output;
}

TEST(Paktool, ExtractRefusesNamesThatLeaveTheFolder)
{
    // Three names point outside the target: through the parent folder, by a drive and from the
    // root of the drive. The fourth stays inside, in a subfolder.
    ScopedTempFolder disc("evil");
    WritePak(disc / "evil.pak",
             {{"..\\escaped.txt", "x", false},
              {"C:\\abs.txt", "x", false},
              {"\\root.txt", "x", false},
              {"sub\\fine.txt", "fine", false}},
             1);
    const ToolRun extract =
        Paktool("extract " + Quote(disc / "evil.pak") + " " + Quote(disc / "out"));
    // A refused name makes the run fail, yet the rest is still extracted: fine.txt must be there
    // in spite of exit code 1.
    EXPECT_EQ(extract.exitCode, 1u);
    EXPECT_EQ(ReadWholeFile(disc / "out\\sub\\fine.txt"), "fine");
    // From disc\out, the name ..\escaped.txt would land in disc itself, so that is the place to
    // look.
    EXPECT_EQ(GetFileAttributesA((disc / "escaped.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    // Compared with 0, not with npos: the output has to begin with this sentence, as the first
    // entry is the first one refused.
    EXPECT_EQ(extract.output.find("refused: ..\\escaped.txt"), 0u) << extract.output;
}

TEST(Paktool, CheckReportsEachFault)
{
    {
        ScopedTempFolder good("good");
        CheckDisc disc;
        // "表" ends in the byte of a backslash: it is no escape.
        disc.settings.replace(disc.settings.find("Title=T"), 7, "Title=表n");
        // In code page 932 the character 表 is 0x95 0x5C, and 0x5C followed by n looks like a line
        // break escape. The title expected below must keep both. The replacement comes before
        // Entries(), which copies the settings.
        disc.Write(good.Path(), disc.Entries());
        const ToolRun check = Paktool("check " + Quote(good.Path()));
        EXPECT_EQ(check.exitCode, 0u) << check.output;
        EXPECT_NE(check.output.find("0 error(s)"), std::string::npos) << check.output;
        EXPECT_NE(check.output.find("window title, a Japanese player: 表n インストーラー (Ver.1)"),
                  std::string::npos)
            << check.output;
    }
    struct Fault {
        const char* what;
        // Gets the entries already built and the flag for the two programs, both by reference, and
        // changes one thing. The sentence beside it is what the tool has to print for that fault.
        std::function<void(CheckDisc&, std::vector<pak::WriterEntry>&, bool&)> apply;
        const char* sentence;
    };
    const Fault faults[] = {
        {"a missing picture",
         [](CheckDisc&, std::vector<pak::WriterEntry>& e, bool&) { e.pop_back(); },
         "exit_03.png is missing"},
        {"a picture hidden by a longer name",
         [](CheckDisc&, std::vector<pak::WriterEntry>& e, bool&) {
             // Goes in at index 0, ahead of back.png, so a search from the front meets the longer
             // name first.
             e.insert(e.begin(), {"back.png.old", Solid(400, 300, 1), false});
         },
         "back.png is hidden by the entry back.png.old"},
        {"a button outside the background",
         [](CheckDisc&, std::vector<pak::WriterEntry>& e, bool&) {
             // The button is 100 wide and starts at x = 238, so it ends at 338: inside the usual
             // 400, outside 300. Its bottom edge, 147 + 20 = 167, still fits into 200.
             e[1].data = Solid(300, 200, 5);
         },
         "gamestart_01.png at (238, 147) reaches outside the 300 x 200 background"},
        {"a missing installer",
         [](CheckDisc&, std::vector<pak::WriterEntry>&, bool& programs) { programs = false; },
         "the installer setup.exe named by the setting install is not in the folder"},
        {"a blank before '='",
         [](CheckDisc& d, std::vector<pak::WriterEntry>& e, bool&) {
             d.settings.replace(d.settings.find("Name="), 5, "Name =");
             // The entries were built before this change, so the new settings have to be copied
             // into entry 0.
             e[0].data = d.settings;
         },
         "a blank before '=' becomes part of the key"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        ScopedTempFolder folder("fault");
        CheckDisc disc;
        std::vector<pak::WriterEntry> entries = disc.Entries();
        bool programs = true;
        fault.apply(disc, entries, programs);
        disc.Write(folder.Path(), entries, programs);
        const ToolRun check = Paktool("check " + Quote(folder.Path()));
        EXPECT_EQ(check.exitCode, 1u);
        const size_t at = check.output.find(fault.sentence);
        ASSERT_NE(at, std::string::npos) << check.output;
        // Finds the start of the line holding the sentence. On the first line rfind returns npos,
        // and npos + 1 wraps to 0, which is right too. The ASSERT above keeps a missing sentence
        // from getting here.
        const size_t line = check.output.rfind('\n', at) + 1;
        // The sentence must stand on a line that starts with "error: " (7 characters); as a mere
        // warning it would not do.
        EXPECT_EQ(check.output.compare(line, 7, "error: "), 0) << check.output;
    }
    const ToolRun missing = Paktool("check " + Quote("C:\\no such disc"));
    EXPECT_EQ(missing.exitCode, 1u);
    EXPECT_NE(missing.output.find("is neither a disc folder nor an image"), std::string::npos);
}

namespace {

// The order must match the table in Name(), which is indexed by the enumerator's value.
enum class Verdict { Ok, Damaged, Missing, Unreadable, NoValue };

const char* Name(Verdict v)
{
    const char* names[] = {"ok", "damaged", "missing", "unreadable", "no value"};
    return names[static_cast<int>(v)];
}

// What paktool check says of one picture or setting.
Verdict CheckSays(const std::string& output, const std::string& probe)
{
    // The probe decides the question: install.ini itself, a name without a dot for a setting, or
    // else a picture. Ok is what remains when no known sentence is found, so a message reworded in
    // the tool turns into Ok here.
    if (probe == "install.ini")
        return output.find("install.ini: damaged archive") != std::string::npos ? Verdict::Damaged
                                                                                : Verdict::Ok;
    if (probe.find('.') == std::string::npos)
        return output.find(probe + " = (not set)") != std::string::npos ? Verdict::NoValue
                                                                        : Verdict::Ok;
    if (output.find(probe + ": damaged archive") != std::string::npos)
        return Verdict::Damaged;
    if (output.find(probe + " is missing") != std::string::npos)
        return Verdict::Missing;
    if (output.find(probe + " is a damaged picture") != std::string::npos ||
        output.find(probe + " (") != std::string::npos)
        return Verdict::Unreadable;
    return Verdict::Ok;
}

// What the menu's own code makes of it, in the disc folder.
Verdict MenuSays(const std::string& probe)
{
    // The launcher reports trouble in two ways, by return values and by OCErrorException, and both
    // are turned into a Verdict. Files are looked up in the current directory, which the caller
    // must have set.
    try {
        if (probe == "install.ini" || probe.find('.') == std::string::npos) {
            OCIniFile ini;
            OCString value;
            // A marker that tells whether ReadValue found anything: for a key without a value it
            // stays. With the probe install.ini the value does not matter; reading it without an
            // exception is enough for Ok.
            value.Assign("unset");
            ini.ReadValue("install", probe == "install.ini" ? "Name" : probe.c_str(), value,
                          "install.ini");
            return std::string(value.GetText()) == "unset" && probe != "install.ini"
                       ? Verdict::NoValue
                       : Verdict::Ok;
        }
        OCDibImage image;
        if (!image.Load(probe.c_str()))
            return Verdict::Missing;
        // A picture can load without an exception and still be empty; that counts as unreadable,
        // not as missing.
        return image.IsEmpty() ? Verdict::Unreadable : Verdict::Ok;
    } catch (const OCErrorException& error) {
        // The exception's text is what tells damaged archive data from other errors, so this
        // literal has to match the launcher's message exactly.
        return std::string(error.message.GetText()) == "データ解凍に失敗しました。"
                   ? Verdict::Damaged
                   : Verdict::Unreadable;
    }
}

// Returns the archive's bytes instead of writing a file, so that a case can spoil single bytes
// first.
std::string Archive(const std::vector<pak::WriterEntry>& entries, uint32_t version)
{
    return pak::WriteArchive(entries, version, false).bytes;
}

} // namespace

// Each case damages one sound disc, then asks the tool and the menu's code about the same probe.
// Both must give the expected verdict, so a disc that passes the check does not fail in the menu
// for these reasons.
TEST(Paktool, CheckAndTheMenuAgreeOnDamagedDiscs)
{
    struct Case {
        const char* what;
        // Changes the disc folder after the sound disc is written.
        std::function<void(const std::string& folder, CheckDisc& disc)> damage;
        const char* probe;
        Verdict expected;
    };
    const Case cases[] = {
        {"a sound disc", [](const std::string&, CheckDisc&) {}, "back.png", Verdict::Ok},
        // The relaunched menu reads only install.pak: another archive before it, or a loose
        // picture, is not its concern (check warns of them).
        {"an archive with a damaged directory before install.pak",
         [](const std::string& folder, CheckDisc&) {
             std::string a = Archive({{"zzz.bin", "z", false}}, 1);
             // XOR with a non-zero value changes the byte whatever it was. a.pak is not among the
             // files copied for the menu below, so only the tool gets to see it.
             a[a.size() - 2] ^= 0x55;
             WriteWholeFile(folder + "\\a.pak", a);
         },
         "back.png", Verdict::Ok},
        {"install.pak with a damaged directory",
         [](const std::string& folder, CheckDisc& disc) {
             std::string a = Archive(disc.Entries(), 1);
             a[20] ^= 0x55;
             WriteWholeFile(folder + "\\install.pak", a);
         },
         "back.png", Verdict::Damaged},
        {"install.pak of version 3: skipped",
         [](const std::string& folder, CheckDisc&) {
             std::string a = ReadWholeFile(folder + "\\install.pak");
             // The expected verdict is Missing, not Damaged: an archive of this version counts as
             // absent, and no loose back.png stands in for it.
             a[0] = 3;
             WriteWholeFile(folder + "\\install.pak", a);
         },
         "back.png", Verdict::Missing},
        {"a stored entry cut off by the end of the archive",
         [](const std::string& folder, CheckDisc&) {
             const std::string a = ReadWholeFile(folder + "\\install.pak");
             // The cut takes the last 10 bytes, which belong to exit_03.png, the last entry; hence
             // the probe.
             WriteWholeFile(folder + "\\install.pak", a.substr(0, a.size() - 10));
         },
         "exit_03.png", Verdict::Damaged},
        {"a compressed install.ini that states more than it holds",
         [](const std::string& folder, CheckDisc& disc) {
             WriteWholeFile(folder + "\\install.pak",
                            pak::WriteArchive({{"install.ini", disc.settings, true}}, 1, true,
                                              [](std::string& d) {
                                                  // The 11 is the length of "install.ini", so the
                                                  // offset, 23, moves if the entry is renamed. The new
                                                  // bytes read 0x7FFFFFF0 in little-endian order, a
                                                  // stated size just under 2 GiB.
                                                  d.replace(4 + 11 + 8, 4, "\xF0\xFF\xFF\x7F");
                                              })
                                .bytes);
         },
         "install.ini", Verdict::Damaged},
        {"a broken PNG",
         [](const std::string& folder, CheckDisc& disc) {
             auto entries = disc.Entries();
             // A PNG's signature and header chunk take 33 bytes, so 60 bytes keep a valid header
             // and lose picture data. The archive entry itself is whole, which makes this
             // Unreadable and not Damaged.
             entries[1].data = Solid(400, 300, 10).substr(0, 60);
             WriteWholeFile(folder + "\\install.pak", Archive(entries, 2));
         },
         "back.png", Verdict::Unreadable},
        {"a loose broken PNG beside install.pak",
         [](const std::string& folder, CheckDisc&) {
             WriteWholeFile(folder + "\\back.png", Solid(400, 300, 10).substr(0, 60));
         },
         "back.png", Verdict::Ok},
        {"a BMP beyond the picture limits",
         [](const std::string& folder, CheckDisc& disc) {
             // A BMP's two headers without pixels: 14 bytes of file header and 40 of info header.
             // The width is little-endian at offset 4, so 0x50 in byte 5 means 0x5000 = 20480
             // pixels.
             std::string bmp = "BM" + std::string(12, '\0');
             std::string info(40, '\0');
             info[0] = 40;
             info[5] = 0x50; // width 0x5000
             info[8] = 1;    // height 1
             info[12] = 1;
             info[14] = 24;
             auto entries = disc.Entries();
             entries[1].data = bmp + info;
             WriteWholeFile(folder + "\\install.pak", Archive(entries, 2));
         },
         "back.png", Verdict::Unreadable},
        {"a picture missing everywhere",
         [](const std::string& folder, CheckDisc&) {
             WriteWholeFile(folder + "\\install.pak",
                            Archive({{"install.ini", CheckDisc().settings, true}}, 2));
         },
         "back.png", Verdict::Missing},
        {"a setting without a value",
         [](const std::string& folder, CheckDisc& disc) {
             disc.settings.replace(disc.settings.find("Brand=OC"), 8, "Brand=");
             // The disc was written before the damage, so changing the settings alone would have
             // no effect; the archive is written anew with them.
             WriteWholeFile(folder + "\\install.pak",
                            Archive({{"install.ini", disc.settings, true}}, 2));
         },
         "Brand", Verdict::NoValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTempFolder folder("agree");
        CheckDisc disc;
        disc.Write(folder.Path(), disc.Entries());
        c.damage(folder.Path(), disc);
        const ToolRun check = Paktool("check " + Quote(folder.Path()));
        // The menu as the relaunch leaves it: in a place holding the copied files alone.
        ScopedTempFolder place("place");
        for (const char* file : {"install.exe", "install.pak", "DSETUP.dll", "dsetup32.dll"})
            CopyFileA((folder.Path() + "\\" + file).c_str(), (place.Path() + "\\" + file).c_str(),
                      FALSE);
        ScopedCurrentDirectory current(place.Path());
        const Verdict tool = CheckSays(check.output, c.probe);
        const Verdict menu = MenuSays(c.probe);
        // EXPECT_EQ compares the two pointers here. Both come from the same table of literals, so
        // they are equal exactly when the verdicts are, and a failure prints the words.
        EXPECT_EQ(Name(tool), Name(c.expected)) << check.output;
        EXPECT_EQ(Name(menu), Name(c.expected));
    }
}

TEST(Paktool, HighContrastPreviewDrawsTheNamesThroughTheSystem)
{
    // The Windows build draws the names with GDI: the hovered button's face in the scheme's
    // cyan, a white name inside a black button, no background picture.
    ScopedTempFolder disc("contrast");
    CheckDisc().Write(disc.Path(), CheckDisc().Entries());
    const ToolRun run =
        Paktool("preview " + Quote(disc.Path()) + " --state not-installed --hover install " +
                "--high-contrast -o " + Quote(disc / "hc.png"));
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    const picture::RgbPicture p = picture::DecodePicture(ReadWholeFile(disc / "hc.png"));
    ASSERT_EQ(p.width, 400);
    // Packs a pixel as 0xRRGGBB. Rows follow each other without padding, three bytes per pixel:
    // (279, 251) starts at byte (251 * 400 + 279) * 3 = 302037.
    auto at = [&](int x, int y) {
        const uint8_t* q = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
        return (q[0] << 16) | (q[1] << 8) | q[2];
    };
    EXPECT_EQ(at(2, 2), 0x000000);             // the window, no picture
    // One pixel in from the button's corner at (245, 173), to get past the frame and onto the
    // face.
    EXPECT_EQ(at(245 + 1, 173 + 1), 0x1AEBFF); // INSTALL under the pointer
    EXPECT_EQ(at(279, 251), 0xFFFFFF);         // EXIT's frame
    int white = 0;
    // Counts inside the 100 x 20 button, 8 pixels in from the sides and 4 from top and bottom, so
    // the white frame stays out and white must come from the name. A low limit out of 84 x 12 =
    // 1008 pixels leaves room for different fonts.
    for (int y = 251 + 4; y < 251 + 16; ++y)
        for (int x = 279 + 8; x < 279 + 92; ++x)
            white += at(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 5) << "EXIT shows no name";
}

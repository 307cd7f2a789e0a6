// disc: a whole disc folder from a publisher's sources in one step.
#include "Arguments.h"
#include "Common.h"
#include "sign/Sign.h"
#include "disc/Sums.h"
#include "disc/FileSums.h"
#include "core/SumsList.h"
#include "pak/Disc.h"
#include "disc/Source.h"
#include "disc/DiscFolder.h"
#include "Tree.h"
#include "core/ExtraButtons.h"
#include "core/FontFile.h"
#include "core/IniText.h"
#include "core/LanguagePack.h"
#include "core/MenuLayout.h"
#include "core/PakWriter.h"
#include "core/WavSound.h"

#include <algorithm>
#include <cstdio>

namespace {

// The options once settled: paths made ready for use and defaults filled in by ParseDiscOptions.
// An empty path for files, pictures or icon means that none was given or found. SourceEntries
// fills in just the few fields that packing needs.
struct DiscOptions {
    fs::path source, out, files, pictures, exe, icon;
    bool force = false, store = false, compressAll = false, sign = false, strict = false;
    bool reread = false;
    SignOptions signing;
    // Where what disc refuses is noted, the entry left out (the studio); null: it throws.
    std::vector<std::string>* problems = nullptr;
};

// What disc refuses: thrown, or noted with the entry left out. Returns true (leave it out).
bool Refuse(const DiscOptions& o, const std::string& text)
{
    // Without a list the first refusal ends the run, so code after a call to Refuse is reached
    // only when refusals are being collected.
    if (!o.problems)
        throw std::runtime_error(text);
    o.problems->push_back(text);
    // The fixed result lets callers write "bad && Refuse(...)" as the condition of a continue: a
    // good entry never calls Refuse, a bad one is noted and skipped.
    return true;
}

// disc's own options as given (the signing ones are sign's).
struct DiscArgs {
    // Plain strings and flags because the option table below binds to these members by pointer;
    // ParseDiscOptions then carries them over into DiscOptions.
    std::string out, files, pictures, exe, icon;
    bool force = false, store = false, compress = false, strict = false, sign = false;
    bool reread = false;
};

// One table serves both the parser and the command's row, so an option added here is parsed and
// listed together. It is built on the first call, and the reference stays valid for the rest of
// the program.
const std::vector<Bound<DiscArgs>>& DiscOptionsBound()
{
    using D = DiscArgs;
    static const std::vector<Bound<DiscArgs>> options = {Text("-o", &D::out, "DISC", true),
                                                         Text("--files", &D::files, "DIR"),
                                                         Text("--pictures", &D::pictures, "DIR"),
                                                         Text("--exe", &D::exe, "FILE"),
                                                         Flag("--force", &D::force),
                                                         Flag("--store", &D::store),
                                                         Flag("--compress", &D::compress),
                                                         Flag("--strict", &D::strict),
                                                         Flag("--reread", &D::reread),
                                                         Text("--icon", &D::icon, "FILE.ico"),
                                                         Flag("--sign", &D::sign)};
    return options;
}

// Turns the command line into settled options, or throws: UsageError for a wrong command line,
// runtime_error where the file system does not fit it. The output name is normalised first,
// because the checks on its last part and on mount points work on that form. It writes nothing to
// disk.
DiscOptions ParseDiscOptions(const ParsedArguments& parsed)
{
    DiscArgs a;
    BindTo(a, parsed, DiscOptionsBound());
    DiscOptions o;
    o.out = a.out;
    o.files = a.files;
    o.pictures = a.pictures;
    o.exe = a.exe;
    o.force = a.force;
    o.store = a.store;
    o.compressAll = a.compress;
    o.strict = a.strict;
    o.reread = a.reread;
    o.icon = a.icon;
    o.sign = a.sign;
    o.signing = ReadSignOptions(parsed);
    // Both or neither: --sign without a key is refused, and so are signing options without --sign,
    // which would otherwise leave a program unsigned without a word.
    if (o.sign != o.signing.given)
        throw UsageError(o.sign ? "--sign needs the options of sign: --pkcs12 FILE, or a token's "
                                  "--pkcs11-module, --key and --cert"
                                : "signing options without --sign");
    const std::vector<std::string>& loose = parsed.positional;
    if (loose.size() != 1 || o.out.empty())
        throw UsageError("disc needs a source folder and -o DISC");
    // "out/new/" as tab completion writes it names the folder new.
    o.out = o.out.lexically_normal();
    // After a trailing slash the path has an empty file name, so parent_path only drops the slash:
    // "out/new/" becomes "out/new". A root is left out of this, being its own parent; the test
    // below refuses it.
    if (!o.out.has_filename() && o.out.has_parent_path() && o.out != o.out.root_path())
        o.out = o.out.parent_path();
    const std::string last = o.out.filename().string();
    // The last part must be a real name, because the finished folder is renamed to it. "-o out/.."
    // is normalised to "." and refused here.
    if (last.empty() || last == "." || last == ".." || o.out == o.out.root_path())
        throw UsageError(
            "-o " + o.out.string() +
            " names no new folder: give the disc folder's own name, such as -o out/disc");
    if (IsMountPoint(o.out))
        throw std::runtime_error(o.out.string() +
                                 " is a mount point: paktool makes the disc folder and "
                                 "renames it into place, so name a folder inside it, such as -o " +
                                 (o.out / "disc").string());
    if (o.store && o.compressAll)
        throw UsageError("--store and --compress exclude each other");
    o.source = loose[0];
    if (!fs::is_directory(o.source))
        throw std::runtime_error(o.source.string() + " is not a folder");
    // A default is taken only if the folder exists; otherwise the path stays empty and later code
    // reads that as none. The two tests for "is not a folder" below can therefore only fail for a
    // path given on the command line.
    if (o.pictures.empty() && fs::is_directory(o.source / "pictures"))
        o.pictures = o.source / "pictures";
    if (o.files.empty() && fs::is_directory(o.source / "files"))
        o.files = o.source / "files";
    if (!o.files.empty() && !fs::is_directory(o.files))
        throw std::runtime_error(o.files.string() + " is not a folder");
    if (!o.pictures.empty() && !fs::is_directory(o.pictures))
        throw std::runtime_error(o.pictures.string() + " is not a folder");
    if (o.exe.empty()) {
        // Beside paktool (the Windows zip), where the Debian package puts it, or in the build
        // tree beside paktool's own folder.
        for (const fs::path& candidate :
             {OwnFolder() / "install.exe", OwnFolder() / ".." / "share" / "paktool" / "install.exe",
              OwnFolder() / ".." / ".." / "i686" / "bin" / "install.exe"}) {
            if (fs::is_regular_file(candidate)) {
                // The first candidate found wins. Normalising takes the ".." out of the path that
                // is printed later: /usr/bin/../share/paktool/install.exe becomes
                // /usr/share/paktool/install.exe.
                o.exe = candidate.lexically_normal();
                break;
            }
        }
        if (o.exe.empty())
            throw std::runtime_error("no install.exe beside paktool, in ../share/paktool or in the "
                                     "build's i686 folder: name the program to ship with --exe "
                                     "FILE");
    } else if (!fs::is_regular_file(o.exe)) {
        throw std::runtime_error(o.exe.string() + " is not a file");
    }
    return o;
}

// Nothing the disc is made from may lie in it (a replaced disc would take it along), and the
// disc may not lie in a folder that is copied onto it.
void RefuseOverlaps(const DiscOptions& o)
{
    // Empty paths are options not in use. With -o out/disc, a source at out/disc/src is refused
    // here.
    for (const fs::path& input : {o.source, o.files, o.pictures, o.exe}) {
        if (!input.empty() && Inside(input, o.out))
            throw std::runtime_error("the disc folder " + o.out.string() + " would hold " +
                                     input.string() + ", which it is made from: choose another");
    }
    // The source folder itself is not in this list, as it is not copied whole: for the source
    // mygame, -o mygame/disc passes, while -o mygame/files/disc is refused because mygame/files is
    // copied.
    for (const fs::path& copied : {o.files, o.pictures}) {
        if (!copied.empty() && Inside(o.out, copied))
            throw std::runtime_error("the disc folder " + o.out.string() + " lies in " +
                                     copied.string() + ", which is copied onto it: choose another");
    }
}

// Says what stands on a line, for an error message, without repeating the value. A tab followed by
// Title=Game gives "key Title", and "[Layout]" gives "section header [Layout]". An empty line, or
// one of tabs alone, gives an empty text, and the caller then leaves the brackets out.
std::string KeyOfLine(const std::string& line)
{
    size_t start = line.find_first_not_of('\t');
    if (start == std::string::npos)
        return "";
    // Without a line end the search returns npos; npos minus start is still at least the length
    // that is left, so substr takes the rest of the line.
    if (line[start] == '[')
        return "section header " + line.substr(start, line.find_first_of("\r\n", start) - start);
    if (line[start] == '\'')
        return "comment";
    // The key ends at a tab, the equals sign or the line end, whichever comes first; a blank does
    // not end it.
    const size_t end = line.find_first_of("\t=\r\n", start);
    return "key " + line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

// install.ini as the menu reads it: code page 932. A file in UTF-8 (a byte-order mark, or
// well-formed UTF-8 beyond ASCII) is converted; anything else is taken as code page 932.
std::string SettingsIn932(std::string text, const std::string& shown)
{
    // Notepad's "Unicode": UTF-16 with its byte-order mark, read as such.
    if (text.compare(0, 2, "\xFF\xFE") == 0 || text.compare(0, 2, "\xFE\xFF") == 0) {
        // An empty result means badly formed UTF-16. That stops here, since taking such bytes for
        // code page 932 would give nonsense settings.
        const std::optional<std::string> utf8 = Utf16ToUtf8(text);
        if (!utf8)
            throw std::runtime_error(shown +
                                     " is UTF-16 (Notepad's \"Unicode\") but not well formed: "
                                     "save it as UTF-8");
        // The UTF-8 mark in front settles the encoding for the code below, which then has nothing
        // to guess from the content.
        text = "\xEF\xBB\xBF" + *utf8;
    }
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (bom)
        text.erase(0, 3);
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // for ASCII.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Plain ASCII is the same bytes in both encodings. Bytes that are not well-formed UTF-8 are
    // taken as code page 932 and returned untouched: a value beginning with 0x83 0x51 lands here,
    // because 0x83 cannot begin a UTF-8 character.
    if (!bom && (ascii || !IsUtf8(text)))
        return text;
    std::string out;
    size_t number = 1;
    for (size_t at = 0; at < text.size(); ++number) {
        // One past the line feed, or the end of the text if none is left. For "a\nb", three bytes
        // long, the first line ends at 2; the second search finds nothing, so min picks 2 and the
        // line ends at 3. Text emptied by removing its mark never enters the loop, so size() - 1
        // cannot wrap around.
        const size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        const std::string line = text.substr(at, end - at);
        // Converted line by line so that a failure can name its line and key. The line end is part
        // of the line, so the endings come through as they were.
        const std::optional<std::string> converted = Utf8To932(line);
        if (!converted) {
            const std::string key = KeyOfLine(line);
            throw std::runtime_error(
                shown + " line " + std::to_string(number) + (key.empty() ? "" : " (" + key + ")") +
                ": code page 932, the menu's encoding, cannot hold " + FirstCharacterNot932(line) +
                ". Words in the players' own languages belong in the language packs "
                "(SOURCE/lang/<tag>.txt, such as Title= in fr.txt), and Language= in "
                "install.ini names the pack of players whose language has none");
        }
        out += *converted;
        at = end;
    }
    return out;
}

namespace {

// A name from the file system as an entry name: code page 932 bytes.
std::string EntryName(const std::string& name)
{
#ifdef _WIN32
    return name; // already in the system's ANSI code page
#else
    // Outside Windows the name is taken as UTF-8. A name that code page 932 cannot hold stops the
    // packing, since the archive's entry names are in that encoding.
    const std::optional<std::string> converted = Utf8To932(name);
    if (!converted)
        throw std::runtime_error("the file name " + name + " has " + FirstCharacterNot932(name) +
                                 ", which code page 932 cannot hold");
    return *converted;
#endif
}

// The files the publisher ships as they are: installer, uninstaller, DirectX files. A link's
// content goes on the disc under the link's own name; nothing is written outside `to`.
size_t CopyFiles(const fs::path& from, const fs::path& to, const std::vector<fs::path>& guarded,
                 std::vector<fs::path>& made, SummingCopier& copier, KnownSums& sums)
{
    // The guarded folders go to the walk with the options; MakeDisc passes the source and the
    // output folder.
    TreeOptions options;
    options.guarded = guarded;
    const std::vector<TreeItem> items = WalkTree(from, options);
    // The whole tree's names are checked before the first file is copied, and all problems go into
    // one message, so a publisher can mend them in one go.
    const std::vector<std::string> problems = NameProblems(items);
    if (!problems.empty()) {
        std::string text = "names in " + from.string() + " that Windows or the disc cannot hold:";
        for (const std::string& p : problems)
            text += "\n  " + p;
        throw std::runtime_error(text);
    }
    size_t count = 0;
    for (const TreeItem& item : items) {
        // Asked before each item, so Ctrl+C takes effect between two files and not only at the end
        // of a long copy.
        StopIfInterrupted();
        // True for a path of one part, that is, an item at the top of the folder. The reserved
        // names matter only there: "install.exe" is refused, "tools/install.exe" is copied.
        if (std::next(item.relative.begin()) == item.relative.end()) {
            // Compared in lower case because Windows does not tell the cases apart: "Install.EXE"
            // would collide with the program too.
            const std::string name = LowerAscii(item.relative.string());
            if (name == "install.exe" || name == "install.pak" || name == "autorun.inf" ||
                name == LowerAscii(kDiscMark) || name == kVolumeInfoName)
                throw std::runtime_error(item.source.string() +
                                         ": paktool disc makes this file itself; remove it from " +
                                         from.string());
        }
        if (item.directory) {
            // create_directory makes one level only, so a folder has to come from the walk before
            // what lies in it.
            fs::create_directory(to / item.relative);
        } else {
            // Hashed as it passes: the list of sums and the check read nothing again.
            copier.Copy(item.source, to / item.relative, &sums[item.relative.generic_string()]);
            // Folders are not counted, as the number is printed as files; they do go into `made`,
            // which becomes the disc's mark.
            ++count;
        }
        made.push_back(item.relative);
    }
    return count;
}

// Builds autorun.inf from the settings in code page 932, the label staying in that encoding. The
// lines end in CR LF.
std::string AutorunText(const std::string& settings, bool ownIcon)
{
    std::string label;
    ini::FindValue(settings.data(), settings.size(), "install", "Title", ini::Cp932Rules(), label);
    // A line feed from a \n escape, or any control byte, would end the line early. No trail
    // byte of code page 932 is below 0x40.
    label.erase(std::remove_if(label.begin(), label.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                label.end());
    // The disc's own icon beside the program keeps install.exe byte for byte as built (or
    // signed). action= is what AutoPlay offers for the disc.
    std::string text = std::string("[autorun]\r\nopen=install.exe\r\nicon=") +
                       (ownIcon ? "icon.ico" : "install.exe,0") + "\r\n";
    // Without a Title both lines are left out. A Title of "My", a line feed and "Game" gives
    // label=MyGame, as the control byte was removed above.
    if (!label.empty())
        text += "label=" + label + "\r\naction=" + label + "\r\n";
    return text;
}

// The names compared include the folder, as in "sounds\hover.wav"; a bare "hover.wav" does not
// match. AddSounds therefore puts the folder in front before asking, and a language's own sound
// lies in a sounds folder below its tag.
bool IsSoundName(const std::string& name)
{
    const std::string lower = LowerAscii(name);
    return lower == sound::kHoverSound || lower == sound::kClickSound;
}

// A sound's bytes, when the menu would play it; else the disc stops here.
std::string CheckedSound(const fs::path& path)
{
    // Asked of the file system first, so an oversized file is not read into memory.
    if (fs::file_size(path) > sound::kMaxBytes)
        throw std::runtime_error(path.string() +
                                 " is larger than 1 MiB: the menu plays no such sound");
    std::string bytes = ReadFile(path);
    try {
        // Called for its exception alone; the format it returns is not needed, and the bytes are
        // packed unchanged.
        sound::ReadWav(bytes.data(), bytes.size());
    } catch (const sound::Damaged& e) {
        throw std::runtime_error(path.string() + " is no sound the menu plays: " + e.what() +
                                 " (PCM WAV, 8- or 16-bit, mono or stereo, 8000 to 48000 Hz, "
                                 "at most 1 MiB and 3 seconds)");
    }
    return bytes;
}

// SOURCE/fonts: TrueType and OpenType files for the words on the buttons, stored as
// fonts\<name>.
void AddFonts(const DiscOptions& o, std::vector<pak::WriterEntry>& entries)
{
    // The folder is optional: without it nothing is added.
    const fs::path folder = o.source / "fonts";
    if (!fs::is_directory(folder))
        return;
    for (const auto& [name, path] : FilesBelow(folder)) {
        // The three tests of this loop work alike: Refuse either throws or returns true, and then
        // continue leaves the file out. They run from cheap to costly: name, size, content.
        if (!font::IsFontFileName(name) &&
            Refuse(o, path.string() + ": the fonts folder holds TrueType and OpenType fonts "
                                      "(.ttf, .otf, .ttc) only"))
            continue;
        if (fs::file_size(path) > font::kMaxBytes &&
            Refuse(o, path.string() + " is larger than 32 MiB: the menu loads no such font"))
            continue;
        const std::string bytes = ReadFile(path);
        font::Info info;
        const std::string problem =
            font::ReadFont(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info);
        if (!problem.empty() &&
            Refuse(o, path.string() + " is no font the menu can use: " + problem))
            continue;
        // The last field is false under --store, so the entry is not offered for compression.
        entries.push_back({"fonts\\" + name, bytes, !o.store});
    }
}

// SOURCE/sounds: hover.wav and click.wav, stored as sounds\<name>.
void AddSounds(const DiscOptions& o, std::vector<pak::WriterEntry>& entries)
{
    const fs::path folder = o.source / "sounds";
    if (!fs::is_directory(folder))
        return;
    for (const auto& [name, path] : FilesBelow(folder)) {
        // Stored in lower case whatever the file is called: Hover.WAV becomes "sounds\hover.wav".
        const std::string entry = "sounds\\" + LowerAscii(name);
        if (!IsSoundName(entry) &&
            Refuse(o, path.string() + ": the sounds folder holds hover.wav and click.wav only"))
            continue;
        // A pictures folder may already have brought the same entry, say from
        // pictures/sounds/hover.wav. That one stays and this file is passed over without a
        // message, so the archive holds no duplicate. It works because SourceEntries adds the
        // pictures before the sounds.
        const bool packed =
            std::any_of(entries.begin(), entries.end(),
                        [&](const pak::WriterEntry& e) { return LowerAscii(e.name) == entry; });
        try {
            if (!packed)
                entries.push_back({entry, CheckedSound(path), !o.store});
        } catch (const std::runtime_error& e) {
            // Carries the text of CheckedSound on: with a list it is noted and the loop continues,
            // without one Refuse throws it again.
            Refuse(o, e.what());
        }
    }
}

// SOURCE/lang: a pack per language (<tag>.txt, UTF-8) and a folder per language of its own
// pictures (<tag>/back.png), stored as lang\<tag>.txt and lang\<tag>\<picture>. A pack the menu
// would refuse stops the disc here.
void AddLanguages(const DiscOptions& o, const std::string& settings,
                  std::vector<pak::WriterEntry>& entries)
{
    const fs::path folder = o.source / "lang";
    if (!fs::is_directory(folder))
        return;
    // Depends on the settings because the publisher's own buttons, which install.ini describes,
    // bring pictures of their own.
    const std::vector<std::string> pictures = LanguagePictureNames(settings);
    for (const auto& [name, path] : FilesBelow(folder)) {
        // FilesBelow gives names with backslashes, as entries have them. No backslash means a file
        // directly in lang, which must be a pack; otherwise the first part is the language's
        // folder.
        const size_t slash = name.find('\\');
        const std::string first = name.substr(0, slash);
        if (slash == std::string::npos) {
            const fs::path file(first);
            // The tag comes from the name without its extension, so "pt-BR.txt" is read as pt-BR;
            // an empty result means that it is no language tag.
            const std::string tag = lang::CanonicalTag(file.stem().string());
            if ((LowerAscii(file.extension().string()) != ".txt" || tag.empty()) &&
                Refuse(o, path.string() + ": a language pack is named <language tag>.txt, "
                                          "such as de.txt or pt-BR.txt"))
                continue;
            const std::string bytes = ReadFile(path);
            try {
                // Parsed only to learn whether it can be read; what goes into the archive is the
                // file's own bytes.
                lang::ParsePack(bytes.data(), bytes.size());
            } catch (const lang::Damaged& e) {
                Refuse(o, path.string() + " is no language pack the menu reads: " + e.what());
                continue;
            }
            entries.push_back({lang::PackEntryName(tag), bytes, !o.store});
            continue;
        }
        const std::string tag = lang::CanonicalTag(first);
        const std::string picture = name.substr(slash + 1);
        // For lang/de/sounds/hover.wav, `first` is "de" and `picture` is "sounds\hover.wav". This
        // has to come before the picture test, which refuses a name with another folder in it.
        if (!tag.empty() && IsSoundName(picture)) {
            try {
                entries.push_back({lang::PictureEntryName(tag, LowerAscii(picture)),
                                   CheckedSound(path), !o.store});
            } catch (const std::runtime_error& e) {
                Refuse(o, e.what());
            }
            continue;
        }
        // Needs a valid tag, a file directly in the language's folder and a name the menu knows,
        // compared without regard to case. "de\back.png" passes; "de\old\back.png" does not.
        const bool ownPicture =
            !tag.empty() && picture.find('\\') == std::string::npos &&
            std::find_if(pictures.begin(), pictures.end(), [&](const std::string& own) {
                return LowerAscii(own) == LowerAscii(picture);
            }) != pictures.end();
        if (!ownPicture &&
            Refuse(o, path.string() + ": a language's folder holds the menu's pictures "
                                      "(back.png, exit_01.png, ...), the publisher's buttons' "
                                      "pictures, their 2x forms (exit_01@2x.png) and its sounds"))
            continue;
        entries.push_back({lang::PictureEntryName(tag, picture), ReadFile(path), !o.store});
    }
}

} // namespace

// Gathers everything that goes into install.pak, in memory. settingsText, when given, is used in
// place of the file install.ini. With `problems` given, refused entries are noted there and left
// out; missing or unconvertible settings throw all the same, because nothing useful can be packed
// without them.
std::vector<pak::WriterEntry> SourceEntries(const fs::path& source, const fs::path& pictures,
                                            bool store, const std::string* settingsText,
                                            std::vector<std::string>* problems)
{
    DiscOptions o;
    o.source = source;
    o.pictures = pictures;
    o.store = store;
    o.problems = problems;
    const fs::path iniPath = o.source / "install.ini";
    if (!settingsText && !fs::is_regular_file(iniPath))
        throw std::runtime_error(iniPath.string() + " is missing");
    const std::string settings =
        SettingsIn932(settingsText ? *settingsText : ReadFile(iniPath), iniPath.string());

    std::vector<pak::WriterEntry> entries;
    // The settings must stay the first entry: MakeDisc reads them back from entries.front().
    entries.push_back({"install.ini", settings, !o.store});
    if (!o.pictures.empty()) {
        for (const auto& [name, path] : FilesBelow(o.pictures)) {
            // Settings in the pictures folder would be a second install.ini in the archive.
            if (LowerAscii(name) == "install.ini" &&
                Refuse(o, path.string() + ": the settings come from " + iniPath.string()))
                continue;
            entries.push_back({EntryName(name), ReadFile(path), !o.store});
        }
    } else {
        // No pictures folder: the menu's own picture names, from the source folder.
        for (const std::string& name : MenuFileNames()) {
            // The list of names includes install.ini, which is packed already, in its converted
            // form. Pictures that are not there are passed over; the check of the finished folder
            // comes later.
            if (name != "install.ini" && fs::is_regular_file(o.source / name))
                entries.push_back({name, ReadFile(o.source / name), !o.store});
        }
    }
    // Sounds come after the pictures, because AddSounds looks through the entries for sounds
    // already packed.
    AddSounds(o, entries);
    AddFonts(o, entries);
    AddLanguages(o, settings, entries);
    return entries;
}

// Builds the disc in a staging folder, checks it there and renames it into place last. Errors up
// to that point are thrown, so the folder named by -o is not replaced by a disc that failed. The
// order inside matters: copy, sign, write the sums, write the mark, check.
int MakeDisc(const ParsedArguments& parsed)
{
    const DiscOptions o = ParseDiscOptions(parsed);
    CatchInterruptions();
    // What an earlier interrupted run left is dealt with first, because it may change whether the
    // output folder exists, which is tested next.
    for (const std::string& done : RecoverInterrupted(o.out))
        std::printf("%s\n", done.c_str());
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // something in the way; following it would report that nothing is there.
    if (fs::exists(fs::symlink_status(o.out))) {
        if (fs::is_symlink(fs::symlink_status(o.out)) || !fs::is_directory(o.out))
            throw std::runtime_error(o.out.string() +
                                     " is not a folder: paktool disc writes no disc there");
        if (!o.force)
            throw std::runtime_error(o.out.string() +
                                     " exists: --force replaces a disc folder paktool made");
        // --force alone is not enough: the existing folder must also be recognised as a disc
        // paktool made before it may be replaced.
        RequireOwnDisc(o.out);
    }
    RefuseOverlaps(o);

    std::vector<pak::WriterEntry> entries = SourceEntries(o.source, o.pictures, o.store);
    // Taken from the packed entry and not from the file, so autorun.inf and the title below use
    // the text already converted to code page 932.
    const std::string settings = entries.front().data;
    StopIfInterrupted();
    // A picture through a link is packed as what it points to now: said, so that a publisher
    // who meant the link itself (or moves its target) knows.
    if (!o.pictures.empty())
        for (const TreeItem& item : WalkTree(o.pictures)) {
            // With an error_code neither call throws: a link that cannot be read gives an empty
            // target in the warning, and the run goes on.
            std::error_code error;
            if (fs::is_symlink(item.source, error))
                std::printf("warning: %s is a link: packed as the content of %s\n",
                            (o.pictures.filename() / item.relative).generic_string().c_str(),
                            fs::read_symlink(item.source, error).string().c_str());
        }

    Staging staging(o.out, "paktool");
    const pak::WriteResult archive = pak::WriteArchive(entries, 2, o.compressAll);
    WriteFile(staging.Path() / "install.pak", archive.bytes);
    KnownSums sums;
    SummingCopier copier; // after sums: its last sums are written there
    // Summed from memory, so the archive need not be read back.
    sums["install.pak"] = SumOfBytes(archive.bytes);
    copier.Copy(o.exe, staging.Path() / "install.exe", &sums["install.exe"]);
    std::vector<fs::path> made = {"install.pak", "install.exe", "autorun.inf"};
    // --icon comes before SOURCE/icon.ico. The default may be absent, and install.exe's own icon
    // is used then; a file named with --icon must exist.
    const fs::path icon = !o.icon.empty() ? o.icon : o.source / "icon.ico";
    const bool ownIcon = fs::is_regular_file(icon);
    if (!o.icon.empty() && !ownIcon)
        throw std::runtime_error(o.icon.string() + " is not a file");
    if (ownIcon) {
        copier.Copy(icon, staging.Path() / "icon.ico", &sums["icon.ico"]);
        made.push_back("icon.ico");
    }
    const size_t copied =
        o.files.empty() ? 0
                        : CopyFiles(o.files, staging.Path(), {o.source, o.out}, made, copier, sums);
    // The sums of copied files may still be unwritten until here. It has to come before signing,
    // which drops one of them, and before the list that is made from them.
    copier.Finish();
    const std::string autorun = AutorunText(settings, ownIcon);
    WriteFile(staging.Path() / "autorun.inf", autorun);
    sums["autorun.inf"] = SumOfBytes(autorun);
    std::string title;
    // The Title is read here as it stands for the volume's name and the signature; AutorunText
    // reads it for itself and strips control bytes from its own copy.
    ini::FindValue(settings.data(), settings.size(), "install", "Title", ini::Cp932Rules(), title);
    const std::string volumeInfo = VolumeInfoText(title);
    if (!volumeInfo.empty()) {
        WriteFile(staging.Path() / kVolumeInfoName, volumeInfo);
        sums[kVolumeInfoName] = SumOfBytes(volumeInfo);
        made.push_back(kVolumeInfoName);
    }
    if (o.sign) {
        // Signs the copy in the staging folder, so the program named by --exe stays as it is. The
        // final path is passed along too, as the staging path is gone after the rename.
        SignFile(staging.Path() / "install.exe", o.signing, core::Cp932ToUtf8(title).value_or(""),
                 (o.out / "install.exe").string());
        sums.erase("install.exe"); // read again: the signature changed it
    }
    // Last: the sums of what the disc holds, signed programs included.
    WriteSumsList(staging.Path(), sums);
    // The list of sums is added to `made` before the mark is written, because the mark records
    // what paktool put on the disc, and a later --force relies on that record.
    made.push_back(sums::kListName);
    WriteDiscMark(staging.Path(), made);
    std::printf("made install.pak (%zu entries), install.exe (from %s), autorun.inf and %zu "
                "file(s) from %s\n",
                archive.entries.size(), o.exe.string().c_str(), copied,
                o.files.empty() ? "nowhere (no --files, no files folder)"
                                : o.files.string().c_str());
    StopIfInterrupted();

    const fs::path picturesFrom = o.pictures.empty() ? o.source : o.pictures;
    // Checks the staging folder but passes the final name along. The sums gathered while writing
    // are handed over unless --reread was given; then null makes the check read the files. With
    // --strict a warning counts as a failure too.
    if (CheckFolder(staging.Path(), o.out.string(), o.strict, picturesFrom.generic_string(),
                    o.reread ? nullptr : &sums) != 0)
        throw std::runtime_error("the check found errors: " + o.out.string() + " was not written");
    // The last stop before the rename: an interruption noticed here still leaves an existing disc
    // untouched.
    StopIfInterrupted();

    // Problems returned here concern the replaced disc, not the new one, which is already in
    // place. They are listed on stderr and the exit status is 1, though the disc can be used.
    const std::vector<std::string> problems = PutInPlace(staging, o.out);
    if (!problems.empty()) {
        // stdout may be buffered while stderr is not, so flushing keeps the messages in order when
        // both go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr,
                     "paktool: %s is in place, but the disc it replaced could not be "
                     "removed whole:\n",
                     o.out.string().c_str());
        for (const std::string& p : problems)
            std::fprintf(stderr, "  %s\n", p.c_str());
        return 1;
    }
    std::printf("%s is ready\n", o.out.string().c_str());
    return 0;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& DiscCommandRow()
{
    // Built on first use and kept for the whole run, so the returned reference stays valid. The
    // options come from the same tables that the parser uses; the help text is written by hand and
    // has to be changed along with them.
    static const Command row = {
        "disc", MakeDisc, "SOURCE", With(RowOptions(DiscOptionsBound()), SignOptionRows()),
        R"(Makes a whole disc folder: install.pak from SOURCE/install.ini and the pictures
      (every file in SOURCE/pictures, or --pictures DIR; without such a folder the
      menu's sixteen picture names in SOURCE), the shipping install.exe (beside paktool,
      in ../share/paktool from it, the build's i686 one, or --exe FILE), everything in
      SOURCE/files (or --files DIR) as it is: the installer and uninstaller that
      install.ini names, DSETUP.dll, dsetup32.dll, the directX folder; autorun.inf (open
      and icon install.exe, label the product's Title) and .xdg-volume-info (the Title, for
      Linux desktops). An install.ini in UTF-8 (with or without a byte-order mark) or
      UTF-16 is stored in code page 932, the menu's encoding; a character that code page
      cannot hold is an error naming the line and key. Any other install.ini is stored as it
      is. SOURCE/lang holds the players' languages: a pack per language, <tag>.txt in UTF-8
      (de.txt, pt-BR.txt; paktool keys lists its keys), and a folder per language of its
      own pictures (lang/de/back.png), stored as lang\<tag>.txt and lang\<tag>\<picture>.
      --store stores every entry, --compress compresses every entry (otherwise each is
      compressed when that makes it smaller). --strict: a warning of the check fails the
      disc too.
      Then runs check on the result. DISC is made in a folder beside it and renamed into
      place only when check finds no error: a failure or Ctrl+C leaves no half disc, and a
      later run puts back or removes what an interrupted one left (only what it can prove
      paktool made). The disc holds a mark, .paktool-disc, listing what paktool wrote;
      --force replaces an existing DISC only when it is such a disc holding nothing else.
      Links in the sources go on the disc as their content; names Windows cannot hold are
      refused. The disc's last file is install.sha256, the SHA-256 sum of every other file
      (written after signing), which check, verify and sha256sum -c read. Each file is
      hashed as it is copied, and the check takes those sums; --reread has it read the
      written disc back against the list instead. --sign signs the disc's install.exe
      before the check, with the options of sign (its name in the signature from
      install.ini's Title unless --name gives one).
      SOURCE/icon.ico (or --icon FILE.ico) goes on the disc as the disc's icon in Explorer,
      so install.exe stays as built or signed.
      Example: paktool disc mygame -o out/disc)"};
    return row;
}

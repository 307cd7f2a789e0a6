// paktool: packs, lists and extracts the menu's .pak archives, checks a disc folder as the
// menu will read it, and draws a preview of the menu. One table of commands drives both the
// dispatch and the help: a command parses exactly the options its row names, and --help
// shows each of them.

#include "Arguments.h"
#include "Common.h"
#include "sign/Sign.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kPaktoolVersion = "1.4";

struct Command {
    const char* name;
    int (*run)(const ParsedArguments& parsed);
    const char* operands; // in the synopsis, before the options
    std::vector<OptionSpec> options;
    const char* help; // the paragraph under the synopsis, lines indented by six
};

// The options of one command and those it shares with another.
std::vector<OptionSpec> With(std::vector<OptionSpec> own, const std::vector<OptionSpec>& more)
{
    own.insert(own.end(), more.begin(), more.end());
    return own;
}

const Command kCommands[] = {
    {"disc", MakeDisc, "SOURCE",
     With({{"-o", true, "DISC", true},
           {"--files", true, "DIR"},
           {"--pictures", true, "DIR"},
           {"--exe", true, "FILE"},
           {"--force"},
           {"--store"},
           {"--compress"},
           {"--strict"},
           {"--icon", true, "FILE.ico"},
           {"--sign"}},
          SignOptionSpecs()),
     R"(Makes a whole disc folder: install.pak from SOURCE/install.ini and the pictures
      (every file in SOURCE/pictures, or --pictures DIR; without such a folder the
      menu's sixteen picture names in SOURCE), the shipping install.exe (beside paktool or
      the build's i686 one, or --exe FILE), everything in SOURCE/files (or --files DIR) as
      it is: the installer and uninstaller that install.ini names, DSETUP.dll,
      dsetup32.dll, the directX folder; and autorun.inf (open and icon install.exe, label
      the product's Title). An install.ini in UTF-8 (with or without a byte-order mark) or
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
      (written after signing), which check, verify and sha256sum -c read. --sign signs the disc's install.exe before the check, with the options of
      sign (its name in the signature from install.ini's Title unless --name gives one).
      SOURCE/icon.ico (or --icon FILE.ico) goes on the disc as the disc's icon in Explorer,
      so install.exe stays as built or signed.
      Example: paktool disc mygame -o out/disc)"},
    {"iso",
     MakeIso,
     "DISC",
     {{"-o", true, "IMAGE.iso", true}, {"--label", true, "NAME"}},
     R"(Writes the disc folder as an ISO 9660 image with Joliet names (long and Japanese
      names, as every Windows reads them) and Rock Ridge, through libisofs. The volume label
      is the product's Title where it fits Joliet's 16 characters, else its Name, or
      --label. The image may not lie inside DISC. Not in the Windows build of paktool.
      Example: paktool iso out/disc -o out/game.iso)"},
    {"studio",
     RunStudio,
     "SOURCE",
     {{"--port", true, "PORT"}},
     R"(Opens the menu of a source folder (the one disc takes) for editing in a browser: a
      web server on 127.0.0.1 only, on a free port unless --port gives one, prints the
      page's address and waits (Ctrl+C ends it). The page shows the menu as preview draws
      it, in each state, language, scale, high contrast and face; the buttons move by
      dragging or with the arrow keys; the settings in a form; check's findings beside.
      Save writes install.ini only, keeping its comments, order, unknown keys and encoding.
      Every request must carry the address's token and come from the page itself. Not in the
      Windows build of paktool.
      Example: paktool studio mygame)"},
    {"pack",
     Pack,
     "OUT.pak DIR|FILE...",
     {{"--version", true, "0|1|2"}, {"--store"}, {"--compress"}},
     R"(Packs files into an archive. A folder adds every file below it, named by its path
      inside the folder with backslashes (pictures\back.png); a file is named by its own
      name. Entries are compressed when that makes them smaller (version 1 and 2; --store
      stores all, --compress compresses all). The archive is written to a temporary file
      and renamed at the end, so a failed run never leaves a half-written archive or
      touches an existing one.
      Example: paktool pack disc/install.pak build/pictures build/install.ini)"},
    {"list",
     List,
     "X.pak",
     {},
     R"(Prints the archive's version and each entry: name, offset, size, how it is stored and
      its packed size.  Example: paktool list disc/install.pak)"},
    {"extract",
     Extract,
     "X.pak DIR",
     {{"--force"}},
     R"(Writes every entry into DIR. Names that would leave DIR (absolute paths, drive
      letters, "..", a link inside DIR) are refused, and so is an entry whose name repeats
      an earlier one (the menu reads the first). Existing files are overwritten only with
      --force; without it nothing is written and they are listed.
      Example: paktool extract disc/install.pak unpacked)"},
    {"check",
     Check,
     "DISC_DIR|IMAGE.iso",
     {{"--strict"}, {"--json"}},
     R"(Reads the disc folder as the relaunched menu will (only install.exe, install.pak and
      the DirectX libraries are copied for it: the first entry of install.pak that begins
      with a name), warns where a menu started directly inside the folder (loose files
      first, then every .pak below 2 GiB in name order) would read otherwise, and reports
      every problem it finds: settings (with the buttons' names for screen readers), the
      sixteen pictures, their places and sizes, the publisher's own buttons, the installer
      and uninstaller, the DirectX files, and each language pack: missing and unknown keys,
      texts whose %s/%x differ from the program's, pictures of another size than the
      default ones, and characters Windows 98 of that language cannot show. Exits with 1
      when it found an error, or with --strict any warning (for build pipelines). An ISO
      image is checked as Windows reads it (its Joliet names), through libisofs.
      Example: paktool check disc)"},
    {"preview",
     Preview,
     "DISC_DIR",
     {{"--state", true, "installed|not-installed", true},
      {"-o", true, "menu.png", true},
      {"--hover", true, "BUTTON"},
      {"--lang", true, "TAG"},
      {"--scale", true, "FACTOR"},
      {"--high-contrast", false, ""}},
     R"(Draws the menu's client area as the menu draws it: the background and the buttons
      shown in that state, each in its first picture, or its second for the hovered one.
      BUTTON is one of gamestart, install, directx, uninstall, exit, or button1 .. button8
      for the publisher's own ([Button1] .. in install.ini). --lang draws what a
      player of that language sees (the pack's own pictures where it has them). --scale
      draws it at a screen's scale (2, 1.5 or 150%), with the 2x pictures where the disc
      has them. --high-contrast draws what a player in Windows' high-contrast mode sees:
      no background picture, each button as its name, in the colours of Windows' High
      Contrast Black scheme (window and buttons black, names white, the hovered button
      cyan #1AEBFF with a black name and a focus rectangle).
      Example: paktool preview disc --state not-installed --hover install -o menu.png)"},
    {"sign", Sign, "FILE...", SignOptionSpecs(),
     R"(Signs Windows programs and libraries (Authenticode, SHA-256) through osslsigncode,
      with a PKCS#12 file (--pkcs12) or a key in a PKCS#11 token (--pkcs11-module, the
      token's --key as a pkcs11: URI, its --cert). The password or PIN comes from
      --password-file or the environment variable --password-env names, never the command
      line. --timestamp adds RFC 3161 time stamps from those addresses (comma-separated);
      --tsa-cert and --tsa-key make the time stamp with a time-stamp authority's own key,
      offline. --name and --url are the program's name and address in the signature. A file
      is signed beside itself and renamed over the original only when signing succeeded; a
      file signed already is refused unless --replace (drops that signature and its time
      stamp) or --add (a second signature beside it). Not in the Windows build of paktool.
      Example: paktool sign out/disc/install.exe --pkcs12 me.p12 --password-env P12_PASS
               --timestamp http://timestamp.example.com)"},
    {"verify",
     Verify,
     "DISC",
     {},
     R"(Reads every file of a disc against its install.sha256, the list of SHA-256 sums that
      paktool disc writes (sha256sum -c reads it too): a burned disc where it is mounted, a
      disc folder, a copy. Shows how far it is on a terminal; names each file that is
      missing, unreadable or damaged and each that the list lacks; exits with 1 on any.
      Example: paktool verify /media/cdrom)"},
    {"keys",
     Keys,
     "",
     {},
     R"(Prints every key a language pack may hold with the program's English words, as a
      pack: the start of a new language's SOURCE/lang/<tag>.txt.
      Example: paktool keys > mygame/lang/fr.txt)"},
    {"settings",
     Settings,
     "",
     {},
     R"(Prints every setting of install.ini as paktool and the menu know it: its section,
      key, whether it is required, the values it takes, its meaning and its default, as the
      tables of docs/install-ini.md.)"},
};

// "paktool disc SOURCE -o DISC [--files DIR] ...", folded at 92 columns.
std::string Synopsis(const Command& c)
{
    std::vector<std::string> words = {"paktool", c.name};
    if (*c.operands)
        words.push_back(c.operands);
    for (const OptionSpec& o : c.options) {
        const std::string text = o.name + (o.takesValue ? " " + o.placeholder : "");
        words.push_back(o.required ? text : "[" + text + "]");
    }
    std::string out = "  ", line;
    for (const std::string& w : words) {
        if (!line.empty() && line.size() + 1 + w.size() > 90) {
            out += line + "\n          ";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
    }
    return out + line + "\n";
}

void PrintHelp(FILE* to)
{
    std::fputs("paktool: make and check the archives of an install.exe disc\n\n"
               "  paktool --version  prints paktool's version; --help this text. A command "
               "given an option\n  it does not know stops before any work with exit code 2.\n",
               to);
    for (const Command& c : kCommands)
        std::fprintf(to, "\n%s      %s\n", Synopsis(c).c_str(), c.help);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool help = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--help" || a == "-h" || a == "help";
    });
    if (args.empty() || help) {
        PrintHelp(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::printf("paktool %s\n", kPaktoolVersion);
        return 0;
    }
    try {
        const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                          [&](const Command& c) { return args[0] == c.name; });
        if (command == std::end(kCommands))
            throw UsageError("unknown command " + args[0]);
        return command->run(ParseArguments(args, command->options));
    } catch (const UsageError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "paktool: %s (paktool --help explains the commands)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        // What the command printed comes first, whole, where both go to one log.
        std::fflush(stdout);
        std::fprintf(stderr, "paktool: %s\n", e.what());
        return 1;
    }
}

// paktool: packs, lists and extracts the menu's .pak archives, checks a disc folder as the
// menu will read it, and draws a preview of the menu.

#include "Common.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kPaktoolVersion = "1.3";

const char* const kUsage = R"(paktool: make and check the archives of an install.exe disc

  paktool --version  prints paktool's version; --help this text. A command given an option
  it does not know stops before any work with exit code 2.

  paktool disc SOURCE -o DISC [--files DIR] [--pictures DIR] [--exe FILE] [--force]
               [--store | --compress]
      Makes a whole disc folder: install.pak from SOURCE/install.ini and the pictures
      (every file in SOURCE/pictures, or --pictures DIR; without such a folder the
      menu's sixteen picture names in SOURCE), the shipping install.exe (beside paktool or
      the build's i686 one, or --exe FILE), everything in SOURCE/files (or --files DIR) as
      it is: the installer and uninstaller that install.ini names, DSETUP.dll,
      dsetup32.dll, the directX folder; and autorun.inf (open and icon install.exe, label
      the product's Title). An install.ini in UTF-8 (with or without a byte-order mark) is
      stored in code page 932, the menu's encoding; a character that code page cannot hold
      is an error naming the line and key. Any other install.ini is stored as it is.
      SOURCE/lang holds the players' languages: a pack per language, <tag>.txt in UTF-8
      (de.txt, pt-BR.txt; see the README for its keys), and a folder per language of its
      own pictures (lang/de/back.png), stored as lang\<tag>.txt and lang\<tag>\<picture>.
      Then runs check on the result. DISC is made in a folder beside it and renamed into
      place only when check finds no error: a failure or Ctrl+C leaves no half disc, and a
      later run puts back or removes what an interrupted one left. The disc holds a mark,
      .paktool-disc, listing what paktool wrote; --force replaces an existing DISC only
      when it is such a disc holding nothing else. Links in the sources go on the disc as
      their content; names Windows cannot hold are refused.
      Example: paktool disc mygame -o out/disc

  paktool iso DISC -o IMAGE.iso [--label NAME]
      Writes the disc folder as an ISO 9660 image with Joliet names (long and Japanese
      names, as every Windows reads them) and Rock Ridge, through libisofs. The volume label
      is the product's Title where it fits Joliet's 16 characters, else its Name, or
      --label. Not in the Windows build of paktool.
      Example: paktool iso out/disc -o out/game.iso

  paktool pack OUT.pak DIR|FILE... [--version 0|1|2] [--store | --compress]
      Packs files into an archive. A folder adds every file below it, named by its path
      inside the folder with backslashes (pictures\back.png); a file is named by its own
      name. Entries are compressed when that makes them smaller (version 1 and 2; --store
      stores all, --compress compresses all). The archive is written to a temporary file
      and renamed at the end, so a failed run never leaves a half-written archive or
      touches an existing one.
      Example: paktool pack disc/install.pak build/pictures build/install.ini

  paktool list X.pak
      Prints the archive's version and each entry: name, offset, size, how it is stored and
      its packed size.  Example: paktool list disc/install.pak

  paktool extract X.pak DIR [--force]
      Writes every entry into DIR. Names that would leave DIR (absolute paths, drive
      letters, "..", a link inside DIR) are refused. Existing files are overwritten only
      with --force; without it nothing is written and they are listed.
      Example: paktool extract disc/install.pak unpacked

  paktool check DISC_DIR
      Reads the disc folder as the relaunched menu will (only install.exe, install.pak and
      the DirectX libraries are copied for it: the first entry of install.pak that begins
      with a name), warns where a menu started directly inside the folder (loose files
      first, then every .pak in name order) would read otherwise, and reports every problem it
      finds: settings (with the buttons' names for screen readers), the sixteen pictures, their places and sizes, the installer and
      uninstaller, the DirectX files, and each language pack: missing and unknown keys,
      texts whose %s/%x differ from the program's, pictures of another size than the
      default ones, and characters Windows 98 of that language cannot show. Exits with 1
      when it found an error.
      Example: paktool check disc

  paktool preview DISC_DIR --state installed|not-installed [--hover BUTTON] [--lang TAG]
          -o menu.png
      Draws the menu's client area as the menu draws it: the background and the buttons
      shown in that state, each in its first picture, or its second for the hovered one.
      BUTTON is one of gamestart, install, directx, uninstall, exit. --lang draws what a
      player of that language sees (the pack's own pictures where it has them).
      Example: paktool preview disc --state not-installed --hover install -o menu.png
)";

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool help = std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--help" || a == "-h" || a == "help";
    });
    if (args.empty() || help) {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::printf("paktool %s\n", kPaktoolVersion);
        return 0;
    }
    try {
        const std::string& command = args[0];
        if (command == "disc")
            return MakeDisc(args);
        if (command == "iso")
            return MakeIso(args);
        if (command == "pack")
            return Pack(args);
        if (command == "list")
            return List(args);
        if (command == "extract")
            return Extract(args);
        if (command == "check")
            return Check(args);
        if (command == "preview")
            return Preview(args);
        throw UsageError("unknown command " + command);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "paktool: %s (paktool --help explains the commands)\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paktool: %s\n", e.what());
        return 1;
    }
}

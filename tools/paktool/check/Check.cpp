// check: the command, and the parts run in the order the report has always had.
#include "check/Check.h"

#include "Arguments.h"
#include "check/Parts.h"

#include <cstdio>

namespace check {

// The order is more than the report's layout: the settings give the layout the pictures are
// checked with, and the pictures give the background the buttons are measured against. The folder
// is where the files are read; shown is only the name printed in the heading.
Report Run(const fs::path& folder, const std::string& shown, const Options& options)
{
    Disc disc(folder.string(), Disc::View::Relaunched, options.filesFrom);
    Report report;
    report.picturesFrom = options.picturesFrom;
    report.Heading("checking " + shown);
    CheckArchives(disc, report);
    const SettingsRead read = CheckSettings(disc, report);
    const auto background = CheckPictures(disc, read.layout, report);
    // The buttons and the words are checked from the text of install.ini, so both are left out
    // when it was not found. The other parts run either way, on what CheckSettings returned.
    if (read.ini.status == FoundFile::Found)
        CheckExtraButtons(disc, read.ini.bytes, background, report);
    if (read.ini.status == FoundFile::Found)
        CheckWords(disc, read.ini.bytes, read.layout, report);
    CheckPrograms(disc, folder, read, report);
    // The list of sums is the one part the studio option leaves out.
    if (!options.studio)
        CheckSumsList(folder, read.checkDisc, options.written, report);
    CheckSounds(disc, read.soundsOn, report);
    CheckLanguages(disc, read.title, read.version, report);
    // The names the disc will hold: in the studio, the files paktool disc copies (their
    // links followed, as disc copies their content).
    CheckNames(options.filesFrom.empty() ? folder : fs::path(options.filesFrom),
               !options.filesFrom.empty(), report);
    CompareWithDirectStart(disc, report);
    return report;
}

} // namespace check

namespace {

struct CheckArgs {
    bool strict = false, json = false;
};

// One table serves both the parsing in Check and the options in the command's row, so a flag added
// here reaches both.
const std::vector<Bound<CheckArgs>>& CheckOptions()
{
    static const std::vector<Bound<CheckArgs>> options = {Flag("--strict", &CheckArgs::strict),
                                                          Flag("--json", &CheckArgs::json)};
    return options;
}

} // namespace

int Check(const ParsedArguments& parsed)
{
    CheckArgs args;
    BindTo(args, parsed, CheckOptions());
    if (parsed.positional.size() != 1)
        throw UsageError("check needs a disc folder");
    const std::string& folder = parsed.positional[0];
    const bool strict = args.strict, json = args.json;
    // From here on two paths are kept apart: read is where the files are, folder is what the user
    // typed and what the messages show. They differ only for an image.
    fs::path read = folder;
    // Removes the extracted image on every way out of Check, also when the extraction or a check
    // throws. The path stays empty for a disc folder, so the user's own folder is never deleted.
    struct Remove {
        fs::path path;
        ~Remove()
        {
            // With an error code remove_all reports a failure there and does not throw it, which
            // matters in a destructor that may run during another exception.
            std::error_code ignored;
            if (!path.empty())
                fs::remove_all(path, ignored);
        }
    } remove;
    if (fs::is_regular_file(folder)) {
        // A disc image: its files as Windows reads them, in a fresh folder of paktool's own
        // (a name another user could guess might be theirs, with links planted in it).
        remove.path = read = MakePrivateFolder("paktool-check");
        // The folder is already in remove.path at this point, so a half-finished extraction is
        // cleared away too.
        ExtractImage(folder, read);
        if (!json)
            std::printf("the image %s, read through its Joliet names\n", folder.c_str());
    } else if (!fs::is_directory(folder)) {
        throw std::runtime_error(folder + " is neither a disc folder nor an image");
    }
    // The text report and its exit code come from CheckFolder; the temporary folder is removed
    // only after it returns.
    if (!json)
        return CheckFolder(read, folder, strict);
    // In JSON mode the line about the image is held back above, so this function writes nothing
    // but the report to standard output.
    const check::Report report = check::Run(read, folder);
    std::printf("%s\n", report.Json().c_str());
    // Errors fail the check in any case, warnings only with strict: no errors and 2 warnings give
    // 0, or 1 with --strict.
    return report.Errors() || (strict && report.Warnings()) ? 1 : 0;
}

// The text form of the check, for Check and for callers that pass their own picturesFrom and
// written on to the run. Its exit code follows the same rule as the JSON form, so a change to one
// belongs in both.
int CheckFolder(const fs::path& folder, const std::string& shown, bool strict,
                const std::string& picturesFrom, const KnownSums* written)
{
    check::Options options;
    options.picturesFrom = picturesFrom;
    options.written = written;
    const check::Report report = check::Run(folder, shown, options);
    report.Print(stdout);
    std::printf("%d error(s), %d warning(s)%s\n", report.Errors(), report.Warnings(),
                strict && report.Warnings() ? " (--strict: the warnings fail it)" : "");
    return report.Errors() || (strict && report.Warnings()) ? 1 : 0;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& CheckCommandRow()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid.
    static const Command row = {
        "check", Check, "DISC_DIR|IMAGE.iso", RowOptions(CheckOptions()),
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
      Example: paktool check disc)"};
    return row;
}

// check: the menu's sounds.
#include "check/Parts.h"

#include "core/LanguagePack.h"
#include "core/WavSound.h"

namespace check {

// The menu's sounds, the disc's and each language's own: each with its format and length, or
// why the menu would stay silent.
void CheckSounds(const Disc& disc, bool on, Report& report)
{
    // Holds the disc's own sound followed by its language forms, first for hover and then for
    // click, so findings about one sound stand together.
    std::vector<std::string> names;
    for (const char* name : {sound::kHoverSound, sound::kClickSound}) {
        names.push_back(name);
        for (const std::string& tag : disc.LanguageTags())
            names.push_back(lang::PictureEntryName(tag, name));
    }
    size_t found = 0;
    for (const std::string& name : names) {
        const Report::About about(report, Subject::Kind::File, name);
        const FoundFile file = disc.Find(name);
        // Sounds are optional, so a missing one is no finding.
        if (file.status == FoundFile::Missing)
            continue;
        // Counted before the damage test, so a damaged sound also brings the closing note when
        // sounds are switched off.
        ++found;
        if (file.status == FoundFile::Damaged) {
            report.Error(name + ": damaged archive " + file.from + " (" + file.problem +
                         "): the menu stays silent");
            continue;
        }
        try {
            // ReadWav reports unusable data by throwing, so one bad sound becomes an error and the
            // loop goes on to the next name.
            const sound::Format f = sound::ReadWav(file.bytes.data(), file.bytes.size());
            report.Info("sound " + name + ": " + f.Describe());
        } catch (const sound::Damaged& e) {
            report.Error("sound " + name + " is no sound the menu plays (" + e.what() +
                         "): it stays silent. PCM WAV, 8- or 16-bit, mono or stereo, 8000 to "
                         "48000 Hz, at most 1 MiB and 3 seconds");
        }
    }
    if (found && !on)
        report.Info("Sounds=0: the menu plays none of its sounds");
}

} // namespace check

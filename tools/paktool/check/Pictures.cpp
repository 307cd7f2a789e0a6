// check: the menu's pictures, as the menu decodes and places them.
#include "check/Parts.h"

namespace check {

namespace {

// A picture's 2x form (back@2x.png), where the disc has one, is twice its size.
void CheckLargerPicture(const Disc& disc, const std::string& name, Report& report)
{
    const std::string larger = menu::LargerPicture(name);
    const FoundFile found = disc.Find(larger);
    // The 2x form is optional, so a missing or damaged one ends the check quietly. Find can also
    // answer with an entry that merely begins with the name asked for; such a name is longer, and
    // the length test keeps it from passing as the 2x form.
    if (found.status != FoundFile::Found || found.entryName.size() != larger.size())
        return;
    const auto big = DecodeFromDisc(disc, larger);
    const auto normal = DecodeFromDisc(disc, name);
    if (!big) {
        // Both sides must be exactly double: a normal picture of 120 x 40 wants 240 x 80, and 240
        // x 81 gives the warning. If the normal one cannot be decoded, no comparison is made.
        report.Error(larger + " cannot be drawn");
    } else if (normal && (big->width != 2 * normal->width || big->height != 2 * normal->height)) {
        report.Warning(larger + " is " + std::to_string(big->width) + " x " +
                       std::to_string(big->height) + ", not twice " + name + " (" +
                       std::to_string(normal->width) + " x " + std::to_string(normal->height) +
                       "): scaled screens show it at another size than the normal one");
    } else {
        report.Info(larger + ": the 2x form, for scaled screens");
    }
}

// What a picture of the menu's is about: the button whose picture it is, else the picture.
Report::About AboutPicture(Report& report, const std::string& name)
{
    for (const menu::Button& row : menu::kButtons) {
        for (const char* picture : row.pictures) {
            // The 2x name counts as the button's too, so findings on both forms come under one
            // subject.
            if (name == picture || name == menu::LargerPicture(picture))
                return Report::About(report, Subject::Kind::Button, row.key);
        }
    }
    return Report::About(report, Subject::Kind::Picture, name);
}

} // namespace

std::optional<picture::RgbPicture> LoadPicture(const Disc& disc, const std::string& name,
                                               Report* report)
{
    const FoundFile found = disc.Find(name);
    if (found.status == FoundFile::Damaged) {
        if (report)
            report->Error(name + ": damaged archive " + found.from + " (" + found.problem +
                          "): the menu stops with its damaged-data error");
        return std::nullopt;
    }
    if (found.status == FoundFile::Missing) {
        if (report)
            report->Error(name + (report->picturesFrom.empty()
                                      ? " is missing: neither a file in the folder nor an entry "
                                        "in its archives"
                                      : " is missing: add " + report->picturesFrom + "/" + name));
        return std::nullopt;
    }
    // This does not end the load: the menu would get the bytes of that other entry, so they are
    // decoded and described below.
    if (report && found.entryName != name && found.from != "disk") {
        report->Error(name + " is hidden by the entry " + found.entryName + " of " + found.from +
                      ", which begins with the same name and comes first in the directory");
    }
    try {
        picture::RgbPicture p = picture::DecodePicture(found.bytes);
        // An empty format means the bytes are of no kind the decoder knows; a damaged picture
        // arrives as an exception instead.
        if (p.format.empty()) {
            if (report)
                report->Error(name + " (" + found.from +
                              ") is not a PNG, BMP or JFIF JPEG picture the menu can read");
            return std::nullopt;
        }
        const bool background = name == "back.png" || name == menu::LargerPicture("back.png");
        const std::string seeThrough =
            p.alpha.empty() ? ""
            : background    ? ", see-through pixels that the background draws opaque"
                            : ", see-through: blended over the background under its place";
        if (report)
            report->Info(name + ": " + p.format + " " + std::to_string(p.width) + " x " +
                         std::to_string(p.height) + " (" + found.from + ")" +
                         (p.drawn ? "" : ", drawn by Windows as it is; preview leaves it out") +
                         seeThrough);
        // A picture left to Windows (drawn is false) is returned as well, since its width and
        // height serve the checks in CheckPictures.
        return p;
    } catch (const picture::DamagedPicture& e) {
        // Keeps what follows the first " : " and drops the text's last character. "Error : bad
        // data" plus a line break has 17 characters with the separator at 5, so 8 characters from
        // position 8 are taken: "bad data". The text must hold the separator.
        if (report)
            report->Error(
                name + " is a damaged picture, the menu stops with: " +
                e.text.substr(e.text.find(" : ") + 3, e.text.size() - e.text.find(" : ") - 4));
        return std::nullopt;
    }
}

std::optional<picture::RgbPicture> CheckPictures(const Disc& disc, const menu::Layout& layout,
                                                 Report& report)
{
    report.Heading("pictures:");
    std::optional<picture::RgbPicture> background;
    {
        const Report::About about(report, Subject::Kind::Picture, "back.png");
        background = LoadPicture(disc, "back.png", &report);
    }
    for (int b = 0; b < menu::kButtonCount; ++b) {
        const menu::Button& row = menu::kButtons[b];
        const Report::About about(report, Subject::Kind::Button, row.key);
        const int x = layout.x[b], y = layout.y[b];
        // The pictures of a hidden button are not loaded, so leaving them off the disc is no
        // error.
        if (layout.hidden[b]) {
            report.Info(
                std::string("hidden by [Layout]: the menu asks for none of its pictures (") +
                row.prefix + "_01.png ...)");
            continue;
        }
        std::optional<picture::RgbPicture> first;
        for (int n = 1; n <= 3; ++n) {
            const std::string file = row.pictures[n - 1];
            const auto p = LoadPicture(disc, file, &report);
            // LoadPicture has already reported the failure. If picture 1 failed, first stays empty
            // and pictures 2 and 3 are not compared in size.
            if (!p)
                continue;
            if (n == 1) {
                first = p;
                // Touching the edge is allowed: on a background 640 wide, a button 120 wide fits
                // at x = 520 and reaches outside at 521. Only picture 1 is placed, because the
                // button keeps its size.
                if (background &&
                    (x + p->width > background->width || y + p->height > background->height)) {
                    report.Error(file + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                                 ") reaches outside the " + std::to_string(background->width) +
                                 " x " + std::to_string(background->height) + " background");
                }
            } else if (first && (p->width != first->width || p->height != first->height)) {
                report.Warning(
                    file + " is not the size of " + row.prefix +
                    "_01.png: the button keeps the first picture's size and shows only part of it");
            }
        }
    }
    for (const std::string& name : MenuFileNames()) {
        // install.ini is among the menu's files but is no picture, so it has no 2x form to look
        // for.
        if (name == "install.ini")
            continue;
        const Report::About about = AboutPicture(report, name);
        CheckLargerPicture(disc, name, report);
    }
    return background;
}

} // namespace check

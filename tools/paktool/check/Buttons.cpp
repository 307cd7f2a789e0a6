// check: the publisher's own buttons.
#include "check/Parts.h"

#include "core/Collection.h"

#include <algorithm>

#include "core/ExtraButtons.h"

namespace check {

// Runs only with the text of an install.ini that was found. The background may be absent, and then
// the buttons' places are not tested.
void CheckExtraButtons(const Disc& disc, const std::string& settings,
                       const std::optional<picture::RgbPicture>& background, Report& report)
{
    std::vector<std::string> problems;
    std::vector<int> numbers;
    // problems and numbers are filled side by side: numbers[i] is the button that problems[i]
    // speaks of, and the loop below relies on their equal length.
    const std::vector<extra::Button> buttons =
        extra::ReadButtons(settings, ini::Cp932Rules(), &problems, &numbers);
    report.Heading("the publisher's buttons: " + std::to_string(buttons.size()));
    for (size_t i = 0; i < problems.size(); ++i) {
        const Report::About about(report, Subject::Kind::Button,
                                  "button" + std::to_string(numbers[i]));
        report.Error("install.ini " + problems[i]);
    }
    // The products are read once, before the loop, for the buttons that act on one.
    const auto products = collection::ReadProducts(settings, ini::Cp932Rules());
    for (const extra::Button& button : buttons) {
        const Report::About about(report, Subject::Kind::Button,
                                  "button" + std::to_string(button.number));
        const std::string section = "[Button" + std::to_string(button.number) + "] ";
        // Holds this button's picture for state 1, the measure for the other two. If that one does
        // not load it stays empty, and states 2 and 3 are not compared with anything.
        std::optional<picture::RgbPicture> first;
        for (int state = 1; state <= 3; ++state) {
            const auto p = LoadPicture(disc, button.Picture(state), &report);
            if (!p)
                continue;
            if (state == 1) {
                first = p;
                // A picture may touch the edge but not pass it: on a background 640 wide, a button
                // at x 600 fits with a picture 40 wide (640) and is an error at 50 (650). Only
                // state 1 is tested against the background, as the others are held to its size.
                if (background && (button.x + p->width > background->width ||
                                   button.y + p->height > background->height))
                    report.Error(section + button.Picture(1) + " at (" + std::to_string(button.x) +
                                 ", " + std::to_string(button.y) + ") reaches outside the " +
                                 std::to_string(background->width) + " x " +
                                 std::to_string(background->height) + " background");
            } else if (first && (p->width != first->width || p->height != first->height)) {
                report.Warning(section + button.Picture(state) + " is not the size of " +
                               button.Picture(1));
            }
        }
        if (button.name.empty())
            report.Info(section + "has no Name: screen readers and high contrast say \"" +
                        button.pictures + "\"");
        if (button.action == extra::Action::Product) {
            // Product 1 counts as present without a look at the list; any other number must be
            // among the products read from the settings.
            const bool exists =
                button.product == 1 ||
                std::any_of(products.begin(), products.end(), [&](const collection::Product& p) {
                    return p.number == button.product;
                });
            // Indexed by the value of productAction, so the words must stand in the order of that
            // enumeration.
            static const char* const actions[] = {"installs", "starts", "uninstalls"};
            if (!exists)
                report.Error(section + "acts for product " + std::to_string(button.product) +
                             ", which the disc does not describe: add [Product" +
                             std::to_string(button.product) + "]");
            else
                report.Info(section + actions[static_cast<int>(button.productAction)] +
                            " product " + std::to_string(button.product));
            // A product button names no file, so the tests of the target below are not for it.
            continue;
        }
        // This must come before the lookup: a target with a problem would otherwise be reported a
        // second time, as missing from the disc.
        if (!extra::TargetProblem(button, core::IsCp932LeadByte).empty())
            continue; // said with the sections' problems
        // A web address is not looked for on the disc, only listed.
        if (button.action == extra::Action::Web) {
            report.Info(section + "opens " + button.target);
            continue;
        }
        const auto found = disc.LooseFileAt(button.target);
        const bool folder = button.action == extra::Action::Folder;
        const bool run = button.action == extra::Action::Run;
        // Indexed by the value of button.shown; the first text is empty, for a button with no
        // condition to mention.
        const char* const shown[] = {"", ", shown only while the game is installed",
                                     ", shown only while the game is not installed"};
        // Being there is not enough, the kind must match: a Folder button that names a file is an
        // error, and so is a program or document that turns out to be a folder. found is tested
        // first, so an empty result is never dereferenced.
        if (!found || fs::is_directory(*found) != folder)
            report.Error(section +
                         (folder ? "the folder "
                          : run  ? "the program "
                                 : "the document ") +
                         button.target +
                         (run ? " is not on the disc: the button would say the program could not "
                                "be started"
                              : " is not on the disc: the button would say it cannot be found"));
        else
            report.Info(section + (run ? "runs " : "opens ") + button.target + " on the disc" +
                        (run ? " and waits for it, the menu hidden" : "") +
                        shown[static_cast<int>(button.shown)]);
    }
}

} // namespace check

// paktool: packs, lists and extracts the menu's .pak archives, checks a disc folder as the
// menu will read it, and draws a preview of the menu. One table of commands drives both the
// dispatch and the help: a command parses exactly the options its row names, and --help
// shows each of them.

#include "Arguments.h"
#include "Common.h"
#include "ReleaseVersion.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kPaktoolVersion = OC_RELEASE_VERSION;

// The commands in the order the help lists them; each row stands beside its command's body.
const std::vector<const Command*>& Commands()
{
    static const std::vector<const Command*> all = {
        &DiscCommandRow(), &IsoCommandRow(),     &StudioCommandRow(), &PackCommandRow(),
        &ListCommandRow(), &ExtractCommandRow(), &CheckCommandRow(),  &PreviewCommandRow(),
        &SignCommandRow(), &VerifyCommandRow(),  &KeysCommandRow(),   &SettingsCommandRow()};
    return all;
}

// "paktool disc SOURCE -o DISC [--files DIR] ...", folded at 92 columns.
std::string Synopsis(const Command& c)
{
    std::vector<std::string> words = {"paktool", c.name};
    if (*c.operands)
        words.push_back(c.operands);
    for (const CommandOption& o : c.options) {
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
    for (const Command* c : Commands())
        std::fprintf(to, "\n%s      %s\n", Synopsis(*c).c_str(), c->help);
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
        const auto command = std::find_if(Commands().begin(), Commands().end(),
                                          [&](const Command* c) { return args[0] == c->name; });
        if (command == Commands().end())
            throw UsageError("unknown command " + args[0]);
        return (*command)->run(ParseArguments(args, (*command)->options));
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

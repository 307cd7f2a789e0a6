#pragma once

// The one reader of paktool's command lines: every command names its options, and anything
// else that starts with '-' is a usage error (exit 2) before any work is done.

#include "Common.h"

#include <map>
#include <set>

struct CommandOption {
    std::string name;        // "-o", "--force"
    bool takesValue = false; // the next argument is its value
    std::string placeholder; // the value's name in the help ("DISC"), or the choices
    bool required = false;   // shown without brackets in the help
};

struct ParsedArguments {
    std::string command;
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
};

// One option of a command bound to a field of the command's own options (Fields): its value
// into a text field, or a switch into a bool; given, where the command asks, whether it was on
// the command line at all. A command reads its options from its fields alone: no option is
// looked up by a name that could be misspelt.
template <typename Fields>
struct Bound {
    CommandOption option;
    std::string Fields::*text = nullptr;
    bool Fields::*flag = nullptr;
    bool Fields::*given = nullptr;
};

template <typename Fields>
Bound<Fields> Text(const char* name, std::string Fields::*text, const char* placeholder,
                   bool required = false, bool Fields::*given = nullptr)
{
    return {{name, true, placeholder, required}, text, nullptr, given};
}

template <typename Fields>
Bound<Fields> Flag(const char* name, bool Fields::*flag)
{
    return {{name, false, "", false}, nullptr, flag, nullptr};
}

// The options as the command's row names them (parsing and --help).
template <typename Fields>
std::vector<CommandOption> RowOptions(const std::vector<Bound<Fields>>& options)
{
    std::vector<CommandOption> row;
    for (const Bound<Fields>& o : options)
        row.push_back(o.option);
    return row;
}

// The parsed options into their fields.
template <typename Fields>
void BindTo(Fields& fields, const ParsedArguments& parsed,
            const std::vector<Bound<Fields>>& options)
{
    for (const Bound<Fields>& o : options) {
        const auto value = parsed.values.find(o.option.name);
        const bool given = value != parsed.values.end() || parsed.flags.count(o.option.name);
        if (o.text && value != parsed.values.end())
            fields.*o.text = value->second;
        if (o.flag)
            fields.*o.flag = given;
        if (o.given)
            fields.*o.given = given;
    }
}

// args[0] is the command. Throws UsageError for an option the command does not know, an
// option without its value, or an option given twice.
ParsedArguments ParseArguments(const Arguments& args, const std::vector<CommandOption>& options);

// A command's row: dispatch, option parsing and --help come from it. Each stands beside its
// command's body.
struct Command {
    const char* name;
    int (*run)(const ParsedArguments& parsed);
    const char* operands; // in the synopsis, before the options
    std::vector<CommandOption> options;
    const char* help; // the paragraph under the synopsis, lines indented by six
};

// The options of one command and those it shares with another.
inline std::vector<CommandOption> With(std::vector<CommandOption> own,
                                       const std::vector<CommandOption>& more)
{
    own.insert(own.end(), more.begin(), more.end());
    return own;
}

const Command& DiscCommandRow();
const Command& IsoCommandRow();
const Command& StudioCommandRow();
const Command& PackCommandRow();
const Command& ListCommandRow();
const Command& ExtractCommandRow();
const Command& CheckCommandRow();
const Command& PreviewCommandRow();
const Command& SignCommandRow();
const Command& VerifyCommandRow();
const Command& KeysCommandRow();
const Command& SettingsCommandRow();

// The commands, each given its command line as its row of the command table parsed it.
int Pack(const ParsedArguments& parsed);
int List(const ParsedArguments& parsed);
int Extract(const ParsedArguments& parsed);
int Check(const ParsedArguments& parsed);
int Preview(const ParsedArguments& parsed);
int MakeDisc(const ParsedArguments& parsed);
int MakeIso(const ParsedArguments& parsed);
int Keys(const ParsedArguments& parsed);
int Settings(const ParsedArguments& parsed);
int Sign(const ParsedArguments& parsed);
int Verify(const ParsedArguments& parsed);
int RunStudio(const ParsedArguments& parsed);

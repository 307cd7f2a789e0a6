#pragma once

// The one reader of paktool's command lines: every command names its options, and anything
// else that starts with '-' is a usage error (exit 2) before any work is done.

#include "Common.h"

#include <map>
#include <set>

struct OptionSpec {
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
    // The options the command's row names, with whether each takes a value: an option read
    // back that the row does not name (a typo) is paktool's own fault, never a quiet "".
    std::map<std::string, bool> declared;

    bool Has(const std::string& name) const
    {
        Declared(name, false);
        return flags.count(name) || values.count(name);
    }
    std::string Value(const std::string& name, const std::string& otherwise = "") const
    {
        Declared(name, true);
        const auto at = values.find(name);
        return at == values.end() ? otherwise : at->second;
    }

private:
    void Declared(const std::string& name, bool value) const;
};

// args[0] is the command. Throws UsageError for an option the command does not know, an
// option without its value, or an option given twice.
ParsedArguments ParseArguments(const Arguments& args, const std::vector<OptionSpec>& options);

// A command's row: dispatch, option parsing and --help come from it. Each stands beside its
// command's body.
struct Command {
    const char* name;
    int (*run)(const ParsedArguments& parsed);
    const char* operands; // in the synopsis, before the options
    std::vector<OptionSpec> options;
    const char* help; // the paragraph under the synopsis, lines indented by six
};

// The options of one command and those it shares with another.
inline std::vector<OptionSpec> With(std::vector<OptionSpec> own,
                                    const std::vector<OptionSpec>& more)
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

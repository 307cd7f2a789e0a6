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
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool Has(const std::string& name) const { return flags.count(name) || values.count(name); }
    std::string Value(const std::string& name, const std::string& otherwise = "") const
    {
        const auto at = values.find(name);
        return at == values.end() ? otherwise : at->second;
    }
};

// args[0] is the command. Throws UsageError for an option the command does not know, an
// option without its value, or an option given twice.
ParsedArguments ParseArguments(const Arguments& args, const std::vector<OptionSpec>& options);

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

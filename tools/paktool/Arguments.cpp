/*
 * Sorts a command line into command, operands, switches and valued options by the command's own
 * option list, and throws at the first argument that breaks the rules.
 */
#include "Arguments.h"

ParsedArguments ParseArguments(const Arguments& args, const std::vector<CommandOption>& options)
{
    ParsedArguments parsed;
    const std::string command = args.empty() ? std::string() : args[0];
    parsed.command = command;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone '-' is too short for an option and counts as an operand.
        if (a.size() < 2 || a[0] != '-') {
            parsed.positional.push_back(a);
            continue;
        }
        const auto known = std::find_if(options.begin(), options.end(),
                                        [&](const CommandOption& o) { return o.name == a; });
        if (known == options.end())
            throw UsageError(command + " does not know " + a);
        if (parsed.flags.count(a) || parsed.values.count(a))
            throw UsageError(a + " is given twice");
        if (!known->takesValue) {
            parsed.flags.insert(a);
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError(a + " needs a value");
        // The value is taken as it stands: -o -x stores -x under -o.
        parsed.values[a] = args[++i];
    }
    return parsed;
}

// keys: every key a language pack may hold, as a pack in the program's English words.
#include "Arguments.h"
#include "core/LanguagePack.h"

#include <cstdio>

namespace {

// A value as a pack writes it: \n, \t and \\ escaped, a blank at either end kept as \s.
std::string Escaped(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c == ' ' && (i == 0 || i + 1 == value.size()))
            out += "\\s";
        else
            out += c;
    }
    return out;
}

} // namespace

int Keys(const ParsedArguments& parsed)
{
    if (!parsed.positional.empty())
        throw UsageError("keys takes no argument");
    std::printf("; A language pack: save as SOURCE/lang/<tag>.txt in UTF-8 and translate the "
                "values.\n; Keep each %%s and %%x of a text, in their order. Lines that start "
                "with ';' are comments.\n");
    for (const lang::KnownKey& k : lang::KnownKeys()) {
        if (k.english.empty())
            std::printf("; %s=\n", k.key.c_str());
        else
            std::printf("%s=%s\n", k.key.c_str(), Escaped(k.english).c_str());
    }
    return 0;
}

// The command's row: its name, operands, options and help, beside its body.
const Command& KeysCommandRow()
{
    static const Command row = {
        "keys",
        Keys,
        "",
        {},
        R"(Prints every key a language pack may hold with the program's English words, as a
      pack: the start of a new language's SOURCE/lang/<tag>.txt.
      Example: paktool keys > mygame/lang/fr.txt)"};
    return row;
}

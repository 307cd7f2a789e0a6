// Language packs: the whole reading, every value checked against the program's originals as
// the menu and paktool's check do, and the language tags.
#include "core/CodePage.h"
#include "core/LanguagePack.h"
#include "core/PlayerTexts.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    core::IsUtf8(bytes);
    // The first line doubles as a language tag.
    lang::Candidates(bytes.substr(0, bytes.find('\n')));
    try {
        const lang::Pack pack = lang::ParsePack(data, size);
        for (const auto& [key, value] : pack.values) {
            if (!core::IsUtf8(key) || !core::IsUtf8(value))
                __builtin_trap(); // a pack is taken only whole and well-formed
            if (const char* original = lang::FormatOriginal(key))
                lang::SameConversions(original, value);
            lang::IsKnownKey(key);
            pack.Find(key);
        }
    } catch (const lang::Damaged&) {
    }
    return 0;
}

// paktool's reading of publishers' text: UTF-16 and UTF-8 settings, their conversion to code
// page 932 (what disc stores), the names Windows can hold, and check's look at a folder's
// names.
#include "Common.h"
#include "core/WindowsNames.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto utf8 = Utf16ToUtf8(text)) {
        if (!IsUtf8(*utf8))
            __builtin_trap(); // what it makes is always well formed
    }
    if (IsUtf8(text)) {
        const auto converted = Utf8To932(text);
        const std::string first = FirstCharacterNot932(text);
        // Either the whole text converts, or some character is named as the one that does not.
        if (converted.has_value() == !first.empty())
            __builtin_trap();
    }
    Display(text);
    names::WindowsNameProblem(text);
    names::FoldCase(text);
    return 0;
}

// Settings text: every value the menu reads, the tool's line walk, and the writer's edit.
#include "core/ExtraButtons.h"
#include "core/IniText.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const ini::TextRules& rules = ini::Cp932Rules();
    std::string value;
    for (const char* key : {"Name", "Brand", "Title", "Version", "GUID", "install", "uninstall"})
        ini::FindValue(text, size, "install", key, rules, value);
    size_t lines = 0;
    ini::VisitKeyLines(text, size, "rename", rules, [&](const ini::KeyLine& line) {
        lines += line.key.size() > 0;
        return false;
    });
    const std::string content(text, size);
    std::vector<std::string> problems;
    for (const extra::Button& button : extra::ReadButtons(content, rules, &problems)) {
        extra::TargetProblem(button, rules.isLead);
    }
    // One walk for several keys reads what a walk per key reads.
    const char* const keys[] = {"Pictures", "X", "Open", "Name"};
    std::string many[4];
    ini::FindValues(text, size, "Button1", keys, 4, rules, many, ini::Escapes::Raw);
    for (int i = 0; i < 4; ++i) {
        std::string one;
        ini::FindValue(text, size, "Button1", keys[i], rules, one, ini::Escapes::Raw);
        if (one != many[i])
            __builtin_trap();
    }
    ini::AddValue(content, "rename", "nul", "C:\\TEMP\\INSTALL.EXE", rules);
    ini::AddValue(content, "install", "Name", "x", rules);
    // The studio's edit: whatever the text, the menu then reads the value written, and nothing
    // but that line changed size.
    if (content.find('\0') == std::string::npos) {
        for (const ini::TextRules* r : {&rules, &ini::Utf8Rules()}) {
            const std::string edited = ini::SetValue(content, "Layout", "Exit", "299,251", *r);
            std::string read;
            if (edited.size() > content.size() + 32 ||
                !ini::FindValue(edited.data(), edited.size(), "Layout", "Exit", *r, read,
                                ini::Escapes::Raw) ||
                read != "299,251")
                __builtin_trap();
        }
    }
    return 0;
}

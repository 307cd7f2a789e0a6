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
    ini::AddValue(content, "rename", "nul", "C:\\TEMP\\INSTALL.EXE", rules);
    ini::AddValue(content, "install", "Name", "x", rules);
    return 0;
}

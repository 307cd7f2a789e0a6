#pragma once

// The conditions of a collection's settings: ShownIf= and HiddenIf= of a publisher's button,
// Unless= of a runtime. installed:N, not-installed:N, key:HKLM\\... or key:HKCU\\... (a key
// exists), value:HKLM\\...\\Name (a value exists), file:NAME (a file in the main game's folder).
// Portable: the menu asks the registry, check and preview are told the states.

#include "CodePage.h"

#include <string>

namespace collection {

constexpr int kMaxProducts = 8;
constexpr int kMaxPrerequisites = 8;

enum class Root { LocalMachine, CurrentUser };

struct Condition {
    enum class Kind { Installed, NotInstalled, Key, Value, File } kind = Kind::Installed;
    int product = 1; // Installed, NotInstalled: 1 .. 8
    Root root = Root::LocalMachine;
    std::string key;       // Key, Value: the path below the root
    std::string valueName; // Value: the last part
    std::string file;      // File: a path inside the game's folder
};

// The condition of a ShownIf=, HiddenIf= or Unless= value, or why it cannot be read ("" and
// out filled when it can). Registry paths have no empty, "." or ".." part; file paths stay inside
// the game's folder as the disc's paths stay inside the disc.
std::string ParseCondition(const std::string& text, Condition& out, core::LeadByteTest isLead);

} // namespace collection

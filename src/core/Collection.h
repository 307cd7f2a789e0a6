#pragma once

// A disc that holds a collection: more products beside the main game, conditions that show or
// hide a publisher's button, and the runtimes to install before an installer.
//   [Product2] .. [Product8]   Name, Brand, GUID, Title, install, uninstall (read raw, as the
//                              publisher's sections are), Prerequisites=1,2
//   [Prerequisite1] .. [8]     Run=redist\vc_redist.x86.exe /install /quiet /norestart
//                              Name=Visual C++ runtime   Unless=key:HKLM\SOFTWARE\...
//                              Success=0,1638 (exit codes that mean done; 0 without it)
//   conditions                 installed:N, not-installed:N, key:HKLM\..., key:HKCU\...,
//                              value:HKLM\...\Name, file:NAME (in the main game's folder)
// [install] stays product 1, read as it always was. Portable: the menu asks the registry, check
// and preview are told the states.

#include "Conditions.h"
#include "IniText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace collection {

struct Product {
    int number = 0; // 2 .. 8: its section, [Product<number>]
    std::string name, brand, guid, title, install, uninstall; // code page 932, raw
    std::vector<int> prerequisites;                           // 1 .. 8, in order
    // The uninstall key's name: GUID, else Brand (as for the main game).
    std::string UninstallKey() const { return guid.empty() ? brand : guid; }
};

// The products beyond [install], in number order; a section with something missing or wrong
// is left out and said in problems.
std::vector<Product> ReadProducts(const std::string& settings, const ini::TextRules& rules,
                                  std::vector<std::string>* problems = nullptr);

struct Prerequisite {
    int number = 0;
    std::string run;  // the program on the disc with its arguments
    std::string name; // what the player is told is being installed (packs: Prerequisite1Name)
    bool hasUnless = false;
    Condition unless;
    std::vector<uint32_t> success = {0};
};

// The language pack's key of runtime <number>'s name: Prerequisite<number>Name.
std::string PrerequisiteNameKey(int number);

std::vector<Prerequisite> ReadPrerequisites(const std::string& settings,
                                            const ini::TextRules& rules,
                                            std::vector<std::string>* problems = nullptr);
// The numbers of a Prerequisites= list ("1,2"), or why not.
std::string ReadPrerequisiteList(const std::string& text, std::vector<int>& numbers);

// What an exit code of a runtime's installer means: done (one of Success=, or 1638: a newer
// one is there already), done with a restart needed (3010, 1641), or failed.
enum class Outcome { Done, RestartNeeded, Failed };
Outcome Classify(const Prerequisite& prerequisite, uint32_t exitCode);

} // namespace collection

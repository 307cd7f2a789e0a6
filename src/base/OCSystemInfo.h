#pragma once

#include <string>

// The Windows family that runs the program (GetVersionExA's dwPlatformId).
enum class Platform {
    Unknown = 0,   // the query failed
    Windows9x = 1, // Windows 95, 98, Me
    NT = 2,        // NT 4 up to Windows 11
};

// Which Windows family runs the program.
class OCSystemInfo {
public:
    virtual ~OCSystemInfo() = default;

    Platform GetPlatform();
    // True on 64-bit Windows, also for this program built for 32 bits.
    bool Is64BitWindows();
    // The player's interface language as a tag ("de-AT"), "" when unknown: the user interface
    // language from Windows 2000 on; before, and on the 9x family, the system's language.
    std::string GetLanguageTag();
};

// The family this program runs on, asked of the system once per process: it cannot change
// while the program runs. (OCSystemInfo itself keeps nothing.)
Platform RunningPlatform();

#pragma once

// Which Windows family runs the program.
class OCSystemInfo {
public:
    virtual ~OCSystemInfo() = default;

    // GetVersionExA's dwPlatformId: 1 = Windows 95/98/Me, 2 = NT family, 0 = query failed.
    int GetPlatform();
    // True on 64-bit Windows, also for this program built for 32 bits.
    bool Is64BitWindows();
};

#pragma once

// Which Windows family runs the program.
class OCSystemInfo {
public:
    virtual ~OCSystemInfo() = default;

    // GetVersionExA's dwPlatformId: 1 = Windows 95/98/Me, 2 = NT family, 0 = query failed.
    int GetPlatform();
};

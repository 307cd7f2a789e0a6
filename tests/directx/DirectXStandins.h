#pragma once

#include "TestSupport.h"

#include <string>

// The prefix's system folder, where the probe looks for the DirectX libraries. The stand-ins
// are loaded from there native-first (WINEDLLOVERRIDES in the child's environment).
inline std::string SystemFolder()
{
    char folder[MAX_PATH];
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

// Puts a stand-in under a DirectX library's name into the system folder; null removes it.
inline void PlaceLibrary(const char* standin, const char* name)
{
    const std::string target = SystemFolder() + "\\" + name;
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(target.c_str());
    if (standin)
        CopyFileA((ModuleFolder() + "\\" + standin + ".dll").c_str(), target.c_str(), FALSE);
}

struct DirectXSystem {
    const char* ddraw = "ddraw_full";
    const char* dinput = "dinput_full";
    const char* d3d8 = "plain";
    const char* dpnhpast = "plain";
    bool music = true;

    void Place() const
    {
        PlaceLibrary(ddraw, "DDRAW.DLL");
        PlaceLibrary(dinput, "DINPUT.DLL");
        PlaceLibrary(d3d8, "D3D8.DLL");
        PlaceLibrary(dpnhpast, "dpnhpast.dll");
    }
};

// The load order of one helper program, set in the prefix's registry (Wine takes
// WINEDLLOVERRIDES from its own environment, not from the one a process hands its child):
// the stand-ins only, or Wine's own libraries, and DirectMusic on or off.
class ScopedLoadOrder {
public:
    ScopedLoadOrder(const std::string& program, bool standins, bool music)
        : key(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\" + program + "\\DllOverrides")
    {
        for (const char* name : {"ddraw", "dinput", "d3d8", "dpnhpast"})
            key.SetString(name, standins ? "native" : "builtin");
        key.SetString("dmusic", music ? "builtin" : "");
    }

private:
    ScopedRegKey key;
};

#pragma once

// The product as the fake installer and uninstaller see it: read from install.ini on the disc
// (loose or in install.pak) exactly as the menu reads it; a collection's other products from
// their sections, named on the command line (--section=Product2).
#include "archive/OCIniFile.h"

#include <cstring>
#include <string>

// The value of --NAME=VALUE on the command line, "" without it.
inline std::string CommandOption(const char* name)
{
    const std::string line = GetCommandLineA(), key = std::string("--") + name + "=";
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return "";
    const size_t start = at + key.size();
    return line.substr(start, line.find(' ', start) - start);
}

struct FakeProduct {
    FakeProduct()
    {
        // --from=..: the disc's settings are in that folder (an add-on's installer in a folder of
        // its own), read from there as the menu reads them.
        const std::string from = CommandOption("from");
        char here[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, here);
        if (!from.empty())
            SetCurrentDirectoryA(from.c_str());
        OCIniFile ini;
        const std::string given = CommandOption("section");
        const char* section = given.empty() ? "install" : given.c_str();
        ini.ReadValue(section, "Name", name, "install.ini");
        ini.ReadValue(section, "Brand", brand, "install.ini");
        ini.ReadValue(section, "GUID", guid, "install.ini");
        if (guid.IsEmpty())
            guid.Assign(brand);
        SetCurrentDirectoryA(here);
    }
    std::string UninstallKey() const
    {
        return std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
               guid.GetText();
    }
    std::string ProductKey() const
    {
        return std::string("SOFTWARE\\") + brand.GetText() + "\\" + name.GetText();
    }
    OCString name;
    OCString brand;
    OCString guid;
};

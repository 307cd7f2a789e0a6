#pragma once

// The product as the fake installer and uninstaller see it: read from install.ini on the disc
// (loose or in install.pak) exactly as the menu reads it.
#include "archive/OCIniFile.h"

#include <string>

struct FakeProduct {
    FakeProduct()
    {
        OCIniFile ini;
        ini.ReadValue("install", "Name", name, "install.ini");
        ini.ReadValue("install", "Brand", brand, "install.ini");
        ini.ReadValue("install", "GUID", guid, "install.ini");
        if (guid.IsEmpty())
            guid.Assign(brand);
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

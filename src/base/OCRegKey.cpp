#include "OCRegKey.h"

#include "OCSystemInfo.h"

OCRegKey::~OCRegKey()
{
    Close();
}

bool OCRegKey::Open(HKEY root, const char* subkey, REGSAM view)
{
    Close();
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_READ | view, &opened) != ERROR_SUCCESS)
        return false;
    key = opened;
    return key != nullptr;
}

void OCRegKey::QueryValue(const char* valueName, OCString& buffer)
{
    if (!key || !buffer.text)
        return;
    DWORD size = static_cast<DWORD>(buffer.GetCapacity());
    if (RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.text),
                         &size) != ERROR_SUCCESS) {
        buffer.text[0] = 0;
        return;
    }
    // The buffer holds capacity + 1 bytes, so a value stored without its zero still ends.
    buffer.text[size <= static_cast<DWORD>(buffer.GetCapacity()) ? size : 0] = 0;
}

void OCRegKey::Close()
{
    if (key) {
        RegCloseKey(key);
        key = nullptr;
    }
}

int RegistryViews(REGSAM views[2])
{
    OCSystemInfo info;
    if (info.Is64BitWindows()) {
        views[0] = KEY_WOW64_64KEY;
        views[1] = KEY_WOW64_32KEY;
        return 2;
    }
    views[0] = 0;
    return 1;
}

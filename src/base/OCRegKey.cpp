/*
 * Reads registry values as ANSI text through a single key handle, which Open stores and Close
 * gives back. Open has to succeed before a read can find anything. QueryValue fills whatever
 * capacity the caller's buffer already has, while QueryText asks for the size first and makes its
 * own room.
 */
#include "OCRegKey.h"

#include "OCSystemInfo.h"

OCRegKey::~OCRegKey()
{
    Close();
}

bool OCRegKey::Open(HKEY root, const char* subkey, REGSAM view)
{
    // The previous key goes first, so a failed Open leaves no key open.
    Close();
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_READ | view, &opened) != ERROR_SUCCESS)
        return false;
    key = opened;
    return key != nullptr;
}

void OCRegKey::QueryValue(const char* valueName, OCString& buffer)
{
    // Without a key the buffer keeps its old text; a failed query below empties it.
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

bool OCRegKey::HasValue(const char* valueName)
{
    return key &&
           RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool OCRegKey::QueryText(const char* valueName, OCString& out)
{
    out.Empty();
    DWORD type = 0, size = 0;
    if (!key || RegQueryValueExA(key, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size > 0x100000)
        return false;
    OCString stored;
    // The extra byte holds the terminator when read equals size.
    stored.Append(nullptr, static_cast<int>(size) + 1);
    DWORD read = size;
    if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(stored.text),
                         &read) != ERROR_SUCCESS ||
        read > size)
        return false;
    // A value stored without its zero still ends.
    stored.text[read] = 0;
    // The API wrote past OCString, so length is recounted: "abc" stored with its zero reads 4
    // bytes and gives 3.
    stored.length = lstrlenA(stored.text);
    if (type == REG_SZ) {
        out.Assign(stored);
        return true;
    }
    // With no buffer this call only returns the size needed.
    const DWORD needed = ExpandEnvironmentStringsA(stored.GetText(), nullptr, 0);
    if (needed == 0)
        return false;
    // The 9x family may count one byte short of the double-byte answer.
    out.Append(nullptr, static_cast<int>(needed) + 2);
    if (ExpandEnvironmentStringsA(stored.GetText(), out.text, needed + 1) == 0)
        return false;
    out.length = lstrlenA(out.text);
    return true;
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
    // views[1] stays unset here, so callers must go by the returned count.
    views[0] = 0;
    return 1;
}

#pragma once

#include "OCString.h"

// At most one open registry key, closed when reopened, closed or destroyed. Read only.
class OCRegKey {
public:
    OCRegKey() = default;
    OCRegKey(const OCRegKey&) = delete;
    OCRegKey& operator=(const OCRegKey&) = delete;
    virtual ~OCRegKey();

    // Opens for reading only: a standard user cannot open keys under HKEY_LOCAL_MACHINE with
    // full access. view is 0, KEY_WOW64_64KEY or KEY_WOW64_32KEY.
    bool Open(HKEY root, const char* subkey, REGSAM view = 0);
    // Reads the value into the buffer's capacity. The text is always terminated; a value
    // that is missing or does not fit leaves it empty.
    void QueryValue(const char* valueName, OCString& buffer);
    // A text value of any length: REG_SZ as it is, REG_EXPAND_SZ with its %variables%
    // expanded as Windows expands them. False, with out empty, when the value is missing or
    // holds no text.
    bool QueryText(const char* valueName, OCString& out);
    // Whether the open key has the value, of any type.
    bool HasValue(const char* valueName);
    void Close();

    HKEY key = nullptr;
};

// The registry views to look in, in order: both on 64-bit Windows (64-bit first), otherwise
// the one view (0), since older systems do not know the view flags.
int RegistryViews(REGSAM views[2]);

// An archive in the orders its callers read it: paktool's listing (the directory walked whether
// or not it started), every entry's bytes (inflated when compressed), and the menu's lookups by
// name.
#include "core/PakArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core::MemorySource source(data, size);
    try {
        pak::Directory directory;
        const bool searched = directory.Open(source);
        pak::Entry entry;
        std::vector<pak::Entry> entries;
        while (directory.Next(entry))
            entries.push_back(entry);
        if (!searched && !entries.empty())
            __builtin_trap(); // a directory that did not start lists nothing
        for (const pak::Entry& e : entries) {
            try {
                pak::ReadEntry(source, e);
            } catch (const pak::Damaged&) {
            }
        }
    } catch (const pak::Damaged&) {
    }
    for (const char* name : {"install.ini", "back.png", "", "\x83\x5C"}) {
        source.Seek(0);
        pak::Entry found;
        try {
            if (pak::FindEntry(source, name, core::IsCp932LeadByte, found))
                pak::ReadEntry(source, found);
        } catch (const pak::Damaged&) {
        }
    }
    return 0;
}

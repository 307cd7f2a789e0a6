// An archive as the menu reads it: the header, every directory entry, every entry's bytes
// (inflated when compressed), and lookups by name.
#include "core/PakArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core::MemorySource source(data, size);
    try {
        pak::Directory directory;
        if (!directory.Open(source))
            return 0;
        pak::Entry entry;
        std::vector<pak::Entry> entries;
        while (directory.Next(entry))
            entries.push_back(entry);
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

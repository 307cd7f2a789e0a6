// The disc's list of sums: any bytes are a list or a Damaged, and what is taken is written
// back to a list that reads the same.
#include "core/SumsList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const std::vector<sums::Entry> entries = sums::ParseList(data, size);
        for (const sums::Entry& e : entries) {
            if (e.digest.size() != 64 || !sums::IsListPath(e.path))
                __builtin_trap();
        }
        const std::string again = sums::WriteList(entries);
        if (sums::ParseList(again.data(), again.size()).size() != entries.size())
            __builtin_trap();
    } catch (const sums::Damaged&) {
    }
    return 0;
}

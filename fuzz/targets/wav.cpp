// Sounds as the menu and paktool read them: whatever the bytes, a sound said playable has its
// samples inside the file and is no longer than the limit.
#include "core/WavSound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const sound::Format f = sound::ReadWav(data, size);
        if (f.dataBytes > size || f.milliseconds > sound::kMaxMilliseconds ||
            (f.channels != 1 && f.channels != 2) || f.Describe().empty())
            __builtin_trap();
    } catch (const sound::Damaged&) {
    }
    return 0;
}

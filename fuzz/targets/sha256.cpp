// Differential: the program's SHA-256 against OpenSSL's on the same bytes, fed in the pieces
// the input's first bytes choose, through both its paths.
#include "core/Sha256.h"

#include <openssl/sha.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t step = 1 + (data[0] | data[1] << 8) % 200;
    data += 2;
    size -= 2;
    uint8_t theirs[32];
    SHA256(data, size, theirs);
    // Both paths: the processor's SHA instructions (where it has them) and the plain code.
    for (const bool instructions : {true, false}) {
        core::Sha256::AllowInstructions(instructions);
        core::Sha256 ours;
        for (size_t at = 0; at < size; at += step)
            ours.Update(data + at, size - at < step ? size - at : step);
        uint8_t mine[32];
        ours.Finish(mine);
        if (std::memcmp(mine, theirs, 32) != 0)
            __builtin_trap();
    }
    return 0;
}

#pragma once

// SHA-256 (FIPS 180-4), the program's own: Windows 98's CryptoAPI has none. Portable, fed in
// pieces of any size.

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

class Sha256 {
public:
    Sha256();
    void Update(const void* data, size_t size);
    // The processor's SHA instructions (SHA-NI, with SSSE3 and SSE4.1), asked of it once: used
    // where it has them and they are allowed, the plain code elsewhere. The program disallows
    // them on the Windows 9x family, which cannot be asked whether it saves the SSE registers;
    // tests switch between both.
    static bool ProcessorHasInstructions();
    static void AllowInstructions(bool allowed);
    static bool UsesInstructions();
    // The 32-byte digest; the object starts anew afterwards.
    void Finish(uint8_t digest[32]);
    // The digest as 64 lower-case hex digits.
    std::string HexDigest();

private:
    void Blocks(const uint8_t* data, size_t count);
    uint32_t state[8];
    uint8_t buffer[64];
    size_t buffered = 0;
    uint64_t length = 0; // bytes so far
};

// The digest of bytes, as 64 lower-case hex digits.
std::string Sha256Hex(const void* data, size_t size);
// Bytes as lower-case hex digits, two a byte.
std::string Hex(const void* data, size_t size);

} // namespace core

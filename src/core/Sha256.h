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
    // The 32-byte digest; the object starts anew afterwards.
    void Finish(uint8_t digest[32]);
    // The digest as 64 lower-case hex digits.
    std::string HexDigest();

private:
    void Block(const uint8_t* block);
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

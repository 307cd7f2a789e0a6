#pragma once

// The few facts paktool needs of a Windows program or library (PE file): whether it is one,
// and where its certificate table (the Authenticode signature) lies. Hostile input: every
// offset is checked against the bytes there. Portable: no Win32.

#include <cstddef>
#include <cstdint>
#include <string>

namespace pe {

struct Image {
    bool isPe = false;              // "MZ", a PE header inside the file, a known optional header
    bool is64 = false;              // PE32+
    uint32_t certificateOffset = 0; // the certificate table: a file offset, not an address
    uint32_t certificateSize = 0;   // 0: no signature
    std::string problem;            // why it is no PE file, or why its table is wrong
    bool Signed() const { return certificateSize != 0; }
};

// Reads the headers of the file's bytes (the whole file: the table must lie inside it).
Image ReadImage(const uint8_t* bytes, size_t size);

} // namespace pe

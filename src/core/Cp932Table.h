#pragma once

// Windows' code page 932 table of two-byte characters: lead bytes 0x81-0x9F and 0xE0-0xFC,
// trail bytes 0x40-0xFC; 0 where Windows has no character.

#include <cstdint>

namespace core {

constexpr int kCp932Leads = 60;
constexpr int kCp932Trails = 0xFC - 0x40 + 1;
extern const uint16_t kCp932DoubleBytes[kCp932Leads][kCp932Trails];

} // namespace core

#pragma once

// The menu's sounds: PCM WAV files (RIFF), 8- or 16-bit, mono or stereo, 8 to 48 kHz, at most
// 1 MiB and 3 seconds. Read by the menu before it hands a sound to the system, and by
// paktool's check and disc: hostile input like the pictures.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace sound {

constexpr size_t kMaxBytes = 1u << 20;
constexpr uint32_t kMaxMilliseconds = 3000;

// The sounds' names in install.pak (a language's own: lang\<tag>\ before them).
constexpr const char* kHoverSound = "sounds\\hover.wav";
constexpr const char* kClickSound = "sounds\\click.wav";

struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Format {
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint32_t rate = 0;            // samples a second
    uint32_t dataBytes = 0;       // of the samples
    uint32_t milliseconds = 0;    // the length, rounded up
    std::string Describe() const; // "16-bit stereo 44100 Hz, 0.25 s"
};

// The sound's format, when the menu would play it; else throws Damaged saying why.
Format ReadWav(const void* data, size_t size);

} // namespace sound

#pragma once

// WAV files written out field by field, for the reader's tests and the fuzz seeds.

#include <cstdint>
#include <string>

inline void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A PCM WAV of `frames` frames of a rising ramp; extra goes between the format and the data.
inline std::string MakeWav(int channels, int bits, uint32_t rate, uint32_t frames,
                           const std::string& extra = "")
{
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    std::string samples;
    for (uint32_t i = 0; i < frames * block; ++i)
        samples += static_cast<char>(i * 7);
    std::string body = "WAVEfmt ";
    PutLe(body, 16, 4);
    PutLe(body, 1, 2); // PCM
    PutLe(body, static_cast<uint32_t>(channels), 2);
    PutLe(body, rate, 4);
    PutLe(body, rate * block, 4);
    PutLe(body, block, 2);
    PutLe(body, static_cast<uint32_t>(bits), 2);
    body += extra + "data";
    PutLe(body, static_cast<uint32_t>(samples.size()), 4);
    body += samples;
    if (samples.size() & 1)
        body += '\0';
    std::string file = "RIFF";
    PutLe(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

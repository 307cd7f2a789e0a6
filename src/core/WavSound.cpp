/*
 * Checks a WAV file held in memory and reports its format, without looking at the samples
 * themselves. ReadWav tests the RIFF header, walks the chunks inside the size it gives, takes the
 * format and the sample count from them, and works out the length last, once both are known. The
 * first broken rule throws Damaged, so a returned Format has passed every check; Describe puts its
 * values into words, also for the message about a sound that is too long.
 */
#include "WavSound.h"

#include "ByteOrder.h"

#include <cstring>

namespace sound {

namespace {

bool Tag(const uint8_t* p, const char* tag)
{
    return std::memcmp(p, tag, 4) == 0;
}

} // namespace

std::string Format::Describe() const
{
    // Holds hundredths of a second, rounded to the nearest: 254 ms gives 25 and "0.25", 1050 ms
    // gives 105 and "1.05", the zero being put in by hand.
    const uint32_t tenths = (milliseconds + 5) / 10;
    return std::to_string(bits) + "-bit " + (channels == 1 ? "mono " : "stereo ") +
           std::to_string(rate) + " Hz, " + std::to_string(tenths / 100) + "." +
           (tenths % 100 < 10 ? "0" : "") + std::to_string(tenths % 100) + " s";
}

Format ReadWav(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size > kMaxBytes)
        throw Damaged("larger than 1 MiB");
    // The size test must come first, as the tags are read from the first 12 bytes.
    if (size < 12 || !Tag(bytes, "RIFF") || !Tag(bytes + 8, "WAVE"))
        throw Damaged("not a WAV file (no RIFF WAVE header)");
    // The RIFF's own size bounds the chunks; bytes behind it are ignored, as players do.
    const uint32_t riff = core::LoadU32(bytes + 4);
    // The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE", hence the
    // lower bound. At least 12 bytes are there, so size - 8 cannot wrap.
    if (riff < 4 || riff > size - 8)
        throw Damaged("its RIFF size says " + std::to_string(riff) + " bytes, the file has " +
                      std::to_string(size - 8));
    const size_t end = 8 + static_cast<size_t>(riff);
    Format f;
    bool haveFormat = false, haveData = false;
    // The length of a chunk counts its body only: 5 bytes move at by 8 + 5 + 1 = 14. Chunks with
    // other tags are stepped over. When the last odd chunk lacks its pad byte, at lands one past
    // the end and the loop stops.
    for (size_t at = 12; at < end;) {
        if (end - at < 8)
            throw Damaged("a chunk's header is cut off");
        const uint8_t* chunk = bytes + at;
        const uint32_t length = core::LoadU32(chunk + 4);
        // Compared by subtraction, since adding a huge length to at could wrap where size_t has 32
        // bits.
        if (length > end - at - 8)
            throw Damaged("a chunk runs past the end of the file");
        const uint8_t* body = chunk + 8;
        if (Tag(chunk, "fmt ")) {
            if (haveFormat)
                throw Damaged("two format chunks");
            if (length < 16)
                throw Damaged("the format chunk is too short");
            const uint16_t tag = core::LoadU16(body);
            f.channels = core::LoadU16(body + 2);
            f.rate = core::LoadU32(body + 4);
            const uint32_t byteRate = core::LoadU32(body + 8);
            const uint16_t blockAlign = core::LoadU16(body + 12);
            f.bits = core::LoadU16(body + 14);
            if (tag != 1)
                throw Damaged("not PCM (format " + std::to_string(tag) + ")");
            if (f.channels != 1 && f.channels != 2)
                throw Damaged(std::to_string(f.channels) + " channels: mono or stereo only");
            if (f.bits != 8 && f.bits != 16)
                throw Damaged(std::to_string(f.bits) + "-bit: 8- or 16-bit only");
            if (f.rate < 8000 || f.rate > 48000)
                throw Damaged(std::to_string(f.rate) + " Hz: 8000 to 48000 Hz only");
            // For 16-bit stereo at 44100 Hz the block is 4 bytes and the byte rate 176400.
            if (blockAlign != f.channels * f.bits / 8 || byteRate != f.rate * blockAlign)
                throw Damaged("the format's block size or byte rate does not fit its samples");
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat)
                throw Damaged("the samples come before the format");
            if (haveData)
                throw Damaged("two data chunks");
            f.dataBytes = length;
            haveData = true;
        }
        // Chunks are padded to an even length.
        at += 8 + static_cast<size_t>(length) + (length & 1);
    }
    if (!haveFormat)
        throw Damaged("no format chunk");
    if (!haveData)
        throw Damaged("no data chunk");
    const uint32_t frame = f.channels * f.bits / 8u;
    if (f.dataBytes % frame)
        throw Damaged("the samples end inside a frame");
    const uint64_t perSecond = static_cast<uint64_t>(f.rate) * frame;
    // Rounded up so that a single frame too many shows: 24001 bytes of 8-bit mono at 8000 Hz give
    // 3001 ms, where rounding down would give 3000 and pass. An empty data chunk gives 0 ms and is
    // accepted.
    f.milliseconds = static_cast<uint32_t>(
        (static_cast<uint64_t>(f.dataBytes) * 1000 + perSecond - 1) / perSecond);
    if (f.milliseconds > kMaxMilliseconds) {
        // Said in sample frames: one frame over rounds to "3.00 s".
        const uint64_t over =
            f.dataBytes / frame - static_cast<uint64_t>(f.rate) * kMaxMilliseconds / 1000;
        throw Damaged("longer than 3 seconds by " + std::to_string(over) + " sample frame" +
                      (over == 1 ? "" : "s") + " (" + f.Describe() + ")");
    }
    return f;
}

} // namespace sound

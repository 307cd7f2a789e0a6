// The sounds' reader: what it takes, and a table of the WAVs it refuses, each with its reason.
#include "core/WavSound.h"

#include "SoundFixtures.h"

#include <gtest/gtest.h>

namespace {

// MakeWav builds each file in memory from its channels, bits, rate and frames, and the Format that
// ReadWav returns must lead back to the same numbers.
TEST(WavSound, ReadsEachFormatTheMenuPlays)
{
    const struct {
        int channels, bits;
        uint32_t rate, frames;
        const char* described;
    } cases[] = {
        {1, 8, 8000, 8000, "8-bit mono 8000 Hz, 1.00 s"},
        {2, 16, 44100, 11025, "16-bit stereo 44100 Hz, 0.25 s"},
        {2, 16, 48000, 144000, "16-bit stereo 48000 Hz, 3.00 s"}, // the longest
        {1, 16, 22050, 3, "16-bit mono 22050 Hz, 0.00 s"},
    };
    for (const auto& c : cases) {
        const std::string wav = MakeWav(c.channels, c.bits, c.rate, c.frames);
        const sound::Format f = sound::ReadWav(wav.data(), wav.size());
        EXPECT_EQ(f.Describe(), c.described);
        // For the second case, 11025 frames * 2 channels * 16 bits / 8 = 44100 bytes.
        EXPECT_EQ(f.dataBytes, c.frames * c.channels * c.bits / 8);
    }
    // Chunks the menu does not need (a LIST of names, odd-sized and padded) are passed over.
    const std::string listed = MakeWav(1, 8, 11025, 5, std::string("LIST\x03\0\0\0abc\0", 12));
    // The LIST chunk holds 3 bytes and a padding byte its size leaves out. Without skipping that
    // byte the next chunk would be read one byte off.
    EXPECT_EQ(sound::ReadWav(listed.data(), listed.size()).dataBytes, 5u);
}

// The RIFF's size field sits at 4, the format's fields from 20 on, the data chunk's size at 40.
std::string With(std::string wav, size_t at, uint32_t value, int bytes)
{
    std::string field;
    PutLe(field, value, bytes);
    // The replacement is as long as the field, so later offsets stay put, and the copy taken by
    // value leaves the caller's file unchanged.
    return wav.replace(at, static_cast<size_t>(bytes), field);
}

TEST(WavSound, RefusesWhatTheMenuWouldNotPlay)
{
    const std::string good = MakeWav(1, 16, 22050, 100);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a WAV file"},
        {"not RIFF", "RIFX" + good.substr(4), "not a WAV file"},
        {"RIFF larger than the file", With(good, 4, 0xFFFFFFF0u, 4), "RIFF size"},
        {"cut in the data", good.substr(0, good.size() - 10), "RIFF size"},
        {"data chunk past the end", With(good, 40, 0x7FFFFFFFu, 4), "past the end"},
        {"compressed", With(good, 20, 2, 2), "not PCM"},
        {"six channels", With(good, 22, 6, 2), "channels"},
        {"24-bit", With(good, 34, 24, 2), "8- or 16-bit"},
        {"96 kHz", With(With(good, 24, 96000, 4), 28, 192000, 4), "8000 to 48000"},
        {"byte rate wrong", With(good, 28, 1, 4), "byte rate"},
        {"longer than 3 s", MakeWav(1, 8, 8000, 24001), "longer than 3 seconds"},
        // One frame over at 48 kHz stereo (576,004 bytes) is said as such, not as "3.00 s".
        {"one frame over", MakeWav(2, 16, 48000, 144001),
         "longer than 3 seconds by 1 sample frame (16-bit stereo 48000 Hz, 3.00 s)"},
        {"half a frame", With(With(good, 40, 199, 4), 4, static_cast<uint32_t>(good.size() - 9), 4),
         "inside a frame"},
        {"larger than 1 MiB", MakeWav(2, 16, 48000, 270000), "1 MiB"},
        {"no data", good.substr(0, 36).replace(4, 4, std::string("\x1C\0\0\0", 4)), "no data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            sound::ReadWav(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << "read as playable";
        } catch (const sound::Damaged& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

} // namespace

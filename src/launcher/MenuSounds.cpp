#include "MenuSounds.h"

#include "archive/OCFile.h"
#include "base/SystemFunctions.h"
#include "core/LanguagePack.h"
#include "core/WavSound.h"

namespace {

OCMenuSounds::Sound ReadSound(const std::string& languageTag, const char* name)
{
    OCMenuSounds::Sound sound;
    for (const std::string& entry :
         {languageTag.empty() ? std::string() : lang::PictureEntryName(languageTag, name),
          std::string(name)}) {
        if (entry.empty())
            continue;
        try {
            OCFile file;
            file.sizeLimit = static_cast<DWORD>(sound::kMaxBytes);
            if (!file.OpenQuietly(entry.c_str()))
                continue;
            // Found: this one or none, as with the pictures.
            if (file.GetSize() > sound::kMaxBytes)
                return sound;
            std::string bytes(file.GetSize(), '\0');
            if (!bytes.empty() &&
                file.Read(&bytes[0], static_cast<DWORD>(bytes.size())) != bytes.size())
                return sound;
            sound.milliseconds = sound::ReadWav(bytes.data(), bytes.size()).milliseconds;
            // Swapped in only once ReadWav has returned, so bytes it throws on never reach the
            // player.
            sound.bytes.swap(bytes);
        } catch (...) {
            // Damaged, unreadable or no memory: silence, never a box (check tells the publisher).
            sound = OCMenuSounds::Sound();
        }
        return sound;
    }
    return sound;
}

} // namespace

BOOL WINAPI OCMenuSounds::SystemPlay(LPCSTR sound, HMODULE module, DWORD flags)
{
    const auto playSound = WinmmFunctions().playSoundA;
    return playSound ? playSound(sound, module, flags) : FALSE;
}

UINT WINAPI OCMenuSounds::SystemDevices()
{
    const auto count = WinmmFunctions().waveOutGetNumDevs;
    return count ? count() : 0;
}

OCMenuSounds::~OCMenuSounds()
{
    Stop();
}

void OCMenuSounds::Load(const std::string& languageTag)
{
    Stop();
    hover = ReadSound(languageTag, sound::kHoverSound);
    click = ReadSound(languageTag, sound::kClickSound);
    // Asked only of a disc with sounds: the question starts the system's sound side.
    if ((!hover.bytes.empty() || !click.bytes.empty()) && devices && devices() == 0)
        hover = click = Sound(); // no device to play on: silence
}

void OCMenuSounds::Start(const Sound& sound)
{
    if (muted || sound.bytes.empty())
        return;
    play(sound.bytes.data(), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    // Stays true after the sound ends by itself; Hover therefore goes by elapsed time as well.
    playing = true;
    started = clock();
    length = sound.milliseconds;
}

// Started at tick 0xFFFFFFF0 and asked at 0x10, 32 ms have passed: a 200 ms sound still holds the
// hover back.
void OCMenuSounds::Hover()
{
    // Unsigned: right across the tick count's wrap after 49 days.
    if (playing && clock() - started < length)
        return;
    Start(hover);
}

void OCMenuSounds::Click()
{
    Start(click);
}

void OCMenuSounds::Mute()
{
    Stop();
    // Load does not clear this, so sounds read later stay silent too.
    muted = true;
}

void OCMenuSounds::Stop()
{
    // A null sound tells PlaySound to end what is playing.
    if (playing)
        play(nullptr, nullptr, 0);
    playing = false;
}

#pragma once

// The menu's two sounds: one when the pointer or the keyboard focus enters a button, one when
// a button is pressed. Read once when the menu opens and played from memory without waiting
// (PlaySound, on every Windows from 98). A sound that is missing or damaged is silence. A
// hover sound starts only once the last sound has ended: the pointer sweeping across the
// buttons plays one, not a rattle. A press always plays, cutting what plays. On a machine
// without a sound device nothing is played at all: PlaySound there can hold the menu's thread
// for seconds.

#include <windows.h>

#include <string>

class OCMenuSounds {
public:
    using PlayFunction = BOOL(WINAPI*)(LPCSTR sound, HMODULE module, DWORD flags);
    using ClockFunction = DWORD(WINAPI*)();
    using DevicesFunction = UINT(WINAPI*)();

    OCMenuSounds() = default;
    OCMenuSounds(const OCMenuSounds&) = delete;
    OCMenuSounds& operator=(const OCMenuSounds&) = delete;
    // Playing stops before the memory goes.
    ~OCMenuSounds();

    // The language's own (lang\<tag>\sounds\...) first, then the disc's.
    void Load(const std::string& languageTag);
    void Hover();
    void Click();
    // For the rest of the run: what plays stops, nothing more plays.
    void Mute();
    void Stop();

    bool muted = false;
    // The seams: what plays and what tells the time (tests record and set them).
    // The system's through WINMM.DLL, loaded when a disc with sounds first asks.
    static BOOL WINAPI SystemPlay(LPCSTR sound, HMODULE module, DWORD flags);
    static UINT WINAPI SystemDevices();
    PlayFunction play = SystemPlay;
    ClockFunction clock = GetTickCount;
    DevicesFunction devices = SystemDevices;

    struct Sound {
        std::string bytes; // the whole WAV; empty: silence
        DWORD milliseconds = 0;
    };
    Sound hover, click;

private:
    void Start(const Sound& sound);
    bool playing = false;
    DWORD started = 0;
    DWORD length = 0;
};

// The host's music player (AdPlug's OPL emulator) behind a table of plain C functions. brim loads
// it from the module brim-music.so when a program first asks for music that is heard (a window, a
// WAV), so that a run of the title menu, a scene without sound, or brim --version, does not load
// AdPlug and its C++ libraries; the tests link it (music_device_linked.cpp). Only C types cross
// the table, and no exception leaves it.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

struct BrimMusic;  // one player, the module's own

// The version of this table: a module built from other sources is refused.
constexpr uint32_t BRIM_MUSIC_DEVICE_VERSION = 3;

using BrimMusicTake = void (*)(void* to, const int16_t* samples, size_t count);
using BrimMusicTakeBytes = void (*)(void* to, const uint8_t* bytes, size_t count);

// The calls of brim::music::MusicPlayer (host/music/music_player.h), one for one.
struct BrimMusicDevice {
    uint32_t version;
    // nullptr with the reason in `error` when no player can be made.
    BrimMusic* (*create)(char* error, size_t error_size);
    void (*destroy)(BrimMusic* music);
    int (*load)(BrimMusic* music, const uint8_t* block, size_t size);  // 1: a piece
    void (*start)(BrimMusic* music);
    void (*stop)(BrimMusic* music);
    // The samples of the next `seconds` go to take(to, ...).
    void (*render)(BrimMusic* music, double seconds, BrimMusicTake take, void* to);
    // The chip's 256 registers as last written, into `out`.
    void (*registers)(BrimMusic* music, uint8_t* out);
    // The player's whole state (MusicPlayer::visit_state) to take(to, ...); 0 with the reason in
    // `error` when it cannot be written.
    int (*save)(BrimMusic* music, BrimMusicTakeBytes take, void* to, char* error, size_t error_size);
    // Puts back a state this same player saved. 0 with the reason in `error` (another player's
    // state, a broken one), the player then standing as it stood.
    int (*restore)(BrimMusic* music, const uint8_t* state, size_t size, char* error, size_t error_size);
};

// The module's one entry point: its table, or nullptr if it was built for another version.
const BrimMusicDevice* brim_music_device(uint32_t version);
}

// The device HostMusic plays on: linked in, or loaded from brim-music.so (throws
// std::runtime_error saying why when the module cannot be found or loaded).
const BrimMusicDevice& music_device();

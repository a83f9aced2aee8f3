// The host's music as a run hears it, rendered on the music device (music_device.h).
#pragma once

#include <stdint.h>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "host/sim/sim_host.h"
#include "tools/runner/music_device.h"

// The host's music: the player is made when the program first asks for music (or the music is
// first rendered), so a run without music never loads it (music_device.h). A fresh player then is
// what one made at the start would be, as nothing has happened to it. When nobody hears the music
// (no window, no WAV, no video) the player is never made: AdPlug takes every block that
// imf_commands takes, and that answer is all the program can see of the music.
class HostMusic final : public sim::MusicDevice {
public:
    explicit HostMusic(bool heard) : heard_(heard) {}
    ~HostMusic() override;
    HostMusic(const HostMusic&) = delete;
    HostMusic& operator=(const HostMusic&) = delete;

    // Each throws std::runtime_error when the player cannot be made.
    bool load(std::span<const uint8_t> block) override;
    void play() override;
    void stop() override;
    // Appends the samples of the next `seconds` (brim::music::MusicPlayer::render), and hands
    // them to the listener.
    void render(double seconds, std::vector<int16_t>& out);
    // The chip's registers as the player last wrote them; none before the player was made.
    std::optional<std::array<uint8_t, 256>> opl_registers() const;
    // Who else gets every sample rendered, whoever renders them (the recorder, or the window).
    void listen(std::function<void(std::span<const int16_t>)> listener) { listener_ = std::move(listener); }
    bool listened() const { return static_cast<bool>(listener_); }

private:
    BrimMusic* player();

    bool heard_;
    const BrimMusicDevice* device_ = nullptr;
    BrimMusic* music_ = nullptr;
    std::function<void(std::span<const int16_t>)> listener_;
};

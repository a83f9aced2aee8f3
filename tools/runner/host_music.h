// The host's music as a run hears it, rendered on the music device (music_device.h).
#pragma once

#include <stdint.h>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "host/sim/sim_host.h"
#include "platform/sim/state_io.h"
#include "tools/runner/music_device.h"

// The host's music: the player is made when the program first asks for music (or the music is
// first rendered), so a run without music never loads it (music_device.h). A fresh player then is
// what one made at the start would be, as nothing has happened to it. When nobody hears the music
// (no window, no WAV, no video) the player is never made: AdPlug takes every block that
// imf_commands takes, and that answer is all the program can see of the music.
//
// The music keeps the machine time up to which it has been rendered, one time for whoever renders
// it (the recorder, the window, the rewind ring), so that none renders a moment twice.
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
    // Appends the samples from rendered_until() to machine time `seconds`
    // (brim::music::MusicPlayer::render), and hands them to the listener. A time not past
    // rendered_until() adds nothing.
    void render_until(double seconds, std::vector<int16_t>& out);
    double rendered_until() const { return rendered_; }
    // As render_until, the samples dropped and the listener not told: frames run again unseen.
    void skip_until(double seconds);
    // The chip's registers as the player last wrote them; none before the player was made.
    std::optional<std::array<uint8_t, 256>> opl_registers() const;
    // Who else gets every sample rendered, whoever renders them (the recorder, or the window).
    void listen(std::function<void(std::span<const int16_t>)> listener) { listener_ = std::move(listener); }
    bool listened() const { return static_cast<bool>(listener_); }

    // Whether the player was made, the time rendered to, and the player. Loading a state from
    // before the player was made makes the player fresh again. Only this music's own states load;
    // another throws std::runtime_error and changes nothing.
    void visit_state(sim::StateIo& io);

private:
    BrimMusic* player();
    void advance(double seconds, std::vector<int16_t>& out);
    std::vector<uint8_t> player_state();
    void restore_player(const std::vector<uint8_t>& state);

    bool heard_;
    const BrimMusicDevice* device_ = nullptr;
    // Once made, the player lives as long as this: its states name it (NukedOpl::visit_state).
    BrimMusic* music_ = nullptr;
    bool made_ = false;  // as the run stands: a restore can take the run back to before it was made
    std::vector<uint8_t> fresh_;  // the player's state when it was made
    double rendered_ = 0.0;
    std::vector<int16_t> skipped_;
    std::function<void(std::span<const int16_t>)> listener_;
};

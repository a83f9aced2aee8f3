// Plays a music block (imf_format.h) through AdPlug's IMF player on its Nuked OPL3 emulator, which
// runs as an OPL2 unless a piece switches it: 16-bit mono samples at 44100 Hz.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/music/opl_register_shadow.h"

class CPlayer;

namespace brim::music {

class MusicPlayer {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int CHANNELS = 1;

    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Takes a copy of the piece. False, with the player stopped and empty, if the block is not a
    // piece (see imf_commands) or AdPlug refuses it.
    bool load(std::span<const uint8_t> block);
    bool loaded() const { return player_ != nullptr; }

    // From the piece's beginning; the piece loops until stop(). Does nothing without a piece.
    void start();
    void stop();
    bool playing() const { return playing_; }

    // Appends the samples of the next `seconds` of time: music while playing, silence otherwise.
    // Fractions of a sample are carried to the next call, so many short calls give the same count
    // as one long one.
    void render(double seconds, std::vector<int16_t>& out);

    // The chip's 256 registers as the piece last wrote them (all 0 before any piece played).
    const uint8_t* opl_registers() const { return opl_->registers(); }

private:
    void generate(std::size_t samples, std::vector<int16_t>& out);

    std::unique_ptr<OplRegisterShadow> opl_;
    std::unique_ptr<CPlayer> player_;
    std::vector<uint8_t> piece_;
    bool playing_ = false;
    double owed_samples_ = 0.0;  // the fraction of a sample not yet given out
    double until_update_ = 0.0;  // samples until the piece's next group of writes
    std::vector<int16_t> stereo_;
};

}  // namespace brim::music

// Plays a music block (imf_format.h) through AdPlug's IMF player on its Nuked OPL3 emulator, which
// runs as an OPL2 unless a piece switches it: 16-bit mono samples at 44100 Hz. Its whole state can
// be kept and put back within the process, so that play goes on with the very samples it gave.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/music/opl_register_shadow.h"

namespace sim {
class StateIo;
}

namespace brim::music {

class ImfPlayer;
class NukedOpl;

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

    // Everything that changes as the player is used, the piece included: loading puts back the
    // piece the state had (loaded again if another stands here now), its place, the chip. Only
    // this same player's states load (NukedOpl::visit_state); a broken one throws
    // std::runtime_error and leaves the player in no state to play on.
    void visit_state(sim::StateIo& io);

private:
    void generate(std::size_t samples, std::vector<int16_t>& out);
    bool open_piece();

    std::unique_ptr<OplRegisterShadow> opl_;
    NukedOpl* chip_;  // behind opl_
    std::unique_ptr<ImfPlayer> player_;  // with a piece: piece_ is not empty
    std::vector<uint8_t> piece_;
    bool playing_ = false;
    double owed_samples_ = 0.0;  // the fraction of a sample not yet given out
    double until_update_ = 0.0;  // samples until the piece's next group of writes
    std::vector<int16_t> stereo_;
};

}  // namespace brim::music

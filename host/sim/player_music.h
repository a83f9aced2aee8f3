// The host's music played on the music player itself, for the programs that link the player in
// (the web page, the fuzzers); brim loads it as a module instead (tools/runner/music_device.h).
#pragma once

#include "host/music/music_player.h"
#include "host/sim/sim_host.h"

namespace sim {

class PlayerMusic final : public MusicDevice {
public:
    bool load(std::span<const uint8_t> block) override { return player.load(block); }
    void play() override { player.start(); }
    void stop() override { player.stop(); }
    brim::music::MusicPlayer player;
};

}  // namespace sim

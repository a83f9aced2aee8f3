// What a simulated run records as it goes: the frames asked for as PNG, the whole run as a GIF, and
// the music the host plays, rendered in step with the virtual clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/music/music_player.h"
#include "host/sim/sim_host.h"
#include "platform/sim/machine.h"
#include "tools/capture/gif_recorder.h"
#include "tools/runner/run_options.h"

class HostMusic final : public sim::MusicDevice {
public:
    bool load(std::span<const uint8_t> block) override { return player.load(block); }
    void play() override { player.start(); }
    void stop() override { player.stop(); }
    brim::music::MusicPlayer player;
};

class RunRecorder {
public:
    // Throws capture::CaptureError when a file cannot be created.
    RunRecorder(sim::Machine& machine, const RunOptions& options, HostMusic* music);
    // Call when the program has ended: writes what is still owed. Returns the warnings to print.
    std::vector<std::string> finish();

private:
    void on_frame_shown(uint64_t frame);
    void render_music();

    sim::Machine& machine_;
    const RunOptions& options_;
    HostMusic* music_;
    std::unique_ptr<capture::GifRecorder> gif_;
    std::vector<bool> png_written_;
    std::vector<int16_t> samples_;
    double music_seconds_ = 0.0;
    sim::Frame frame_;
};

// What a simulated run records as it goes: the frames asked for as PNG, the whole run as a GIF or a
// video, and the music the host plays, rendered in step with the virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/music/music_player.h"
#include "host/sim/sim_host.h"
#include "platform/sim/machine.h"
#include "platform/sim/shown_frames.h"
#include "tools/capture/gif_recorder.h"
#include "tools/capture/wav_stream.h"
#include "tools/files/progress_line.h"
#include "tools/runner/music_device.h"
#include "tools/runner/run_options.h"
#include "tools/runner/run_outputs.h"
#include "tools/video/video_file.h"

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

class RunRecorder {
public:
    // Records into the outputs made before the run; `frame_limit` (0: none) is for the progress line.
    RunRecorder(sim::Machine& machine, const RunOptions& options, RunOutputs& outputs, HostMusic* music,
                uint64_t frame_limit);
    // Call when the program has ended: writes what is still owed and puts the files in place.
    // Returns the notes to print (frames asked for that were never shown). Throws BadInput when a
    // file cannot be written.
    std::vector<std::string> finish();
    // A run from a machine state: no frame before `first_frame` is recorded, and the music is
    // rendered as in the run that saved it but kept only from release() on.
    void hold(uint64_t first_frame) {
        first_frame_ = first_frame;
        held_ = true;
    }
    void release() { held_ = false; }

private:
    bool wants(uint64_t frame);
    void on_frame_shown(const sim::Frame& frame, double seconds_at_display);
    void render_music();

    sim::Machine& machine_;
    RunOutputs& outputs_;
    HostMusic* music_;
    uint64_t frame_limit_;
    std::unique_ptr<capture::GifRecorder> gif_;
    std::unique_ptr<capture::WavStream> wav_;
    std::unique_ptr<VideoFile> video_;
    std::vector<int16_t> samples_;  // one retrace's, handed to the listener and cleared
    double music_seconds_ = 0.0;
    uint64_t first_frame_ = 0;
    bool held_ = false;
    ProgressLine progress_;
    std::optional<sim::ShownFrames> shown_;  // last: it hands frames to the members above
};

// What a simulated run records as it goes: the frames asked for as PNG, the whole run as a GIF or a
// video, and the music the host plays, rendered in step with the virtual clock.
#pragma once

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
#include "tools/runner/host_music.h"
#include "tools/runner/run_options.h"
#include "tools/runner/run_outputs.h"
#include "tools/video/video_file.h"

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
    // rendered as in the run that saved it but kept only from release() on. With `window_music`
    // (a window plays the music once the state is reached) it is rendered until then too, so the
    // player stands where it stood; the window renders it from there.
    void hold(uint64_t first_frame, HostMusic* window_music) {
        first_frame_ = first_frame;
        held_ = true;
        held_music_ = window_music;
    }
    void release() {
        if (held_music_) render_music();  // to the state's moment, where the window takes it up
        held_ = false;
        held_music_ = nullptr;
    }

private:
    bool wants(uint64_t frame);
    void on_frame_shown(const sim::Frame& frame, double seconds_at_display);
    void render_music();

    sim::Machine& machine_;
    RunOutputs& outputs_;
    HostMusic* music_;
    uint64_t frame_limit_;
    capture::StillScale still_scale_;  // of the PNGs and the GIF
    std::unique_ptr<capture::GifRecorder> gif_;
    std::unique_ptr<capture::WavStream> wav_;
    std::unique_ptr<VideoFile> video_;
    std::vector<int16_t> samples_;  // one retrace's, handed to the listener and cleared
    uint64_t first_frame_ = 0;
    bool held_ = false;
    HostMusic* held_music_ = nullptr;
    ProgressLine progress_;
    std::optional<sim::ShownFrames> shown_;  // last: it hands frames to the members above
};

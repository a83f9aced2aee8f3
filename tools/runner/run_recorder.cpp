#include "tools/runner/run_recorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/music/wav_writer.h"
#include "tools/capture/png_writer.h"
#include "tools/files/bad_input.h"

RunRecorder::RunRecorder(sim::Machine& machine, const RunOptions& options, RunOutputs& outputs, HostMusic* music,
                         uint64_t frame_limit)
    : machine_(machine), outputs_(outputs), music_(outputs.wav ? music : nullptr), frame_limit_(frame_limit) {
    if (outputs_.gif) {
        // giflib closes the descriptor it is given; the output file keeps its own to sync and rename.
        const int fd = ::dup(outputs_.gif->fd());
        if (fd < 0) throw BadInput(outputs_.gif->path(), std::string("cannot be written (") + std::strerror(errno) + ")");
        gif_ = std::make_unique<capture::GifRecorder>(fd, outputs_.gif->path(),
                                                      options.gif_once ? capture::GifLoop::Once : capture::GifLoop::Forever);
    }
    machine_.add_frame_listener([this](sim::RasterClock::Event e, uint64_t frame) {
        if (e == sim::RasterClock::Event::ActiveDisplayStart) on_frame_shown(frame);
        else render_music();
    });
    on_frame_shown(0);  // what the host left on screen when the program started
}

void RunRecorder::on_frame_shown(uint64_t frame) {
    bool wanted = gif_ != nullptr;
    for (const PngOutput& p : outputs_.pngs) wanted |= p.frame == frame && !p.written;
    if (!wanted) return;
    machine_.vga.scan_out(frame_);
    frame_.number = frame;
    for (PngOutput& p : outputs_.pngs) {
        if (p.frame != frame || p.written) continue;
        p.file.write(capture::png_file_bytes(frame_));
        p.file.commit();
        p.written = true;
    }
    if (gif_) {
        gif_->add(frame_, machine_.clock.seconds());
        progress_.update("brim: recording " + outputs_.gif->path() + ": frame " + std::to_string(frame) +
                         (frame_limit_ != 0 ? " of at most " + std::to_string(frame_limit_) : std::string()));
    }
}

void RunRecorder::render_music() {
    if (!music_) return;
    const double now = machine_.clock.seconds();
    music_->render(now - music_seconds_, samples_);
    music_seconds_ = now;
}

std::vector<std::string> RunRecorder::finish() {
    progress_.clear();
    std::vector<std::string> notes;
    if (gif_) {
        gif_->finish(machine_.clock.seconds());  // CaptureError names the file
        outputs_.gif->commit();
    }
    for (PngOutput& p : outputs_.pngs) {
        if (p.written) continue;
        notes.push_back(p.file.path() + ": not written: frame " + std::to_string(p.frame) +
                        " was never shown (the run ended at frame " + std::to_string(machine_.frame()) + ")");
        p.file.discard();
        p.written = true;  // said once
    }
    if (music_) {
        render_music();
        outputs_.wav->write(brim::music::wav_file_bytes(samples_, brim::music::MusicPlayer::SAMPLE_RATE,
                                                         brim::music::MusicPlayer::CHANNELS));
        outputs_.wav->commit();
    }
    if (outputs_.trace) outputs_.trace->commit();
    return notes;
}

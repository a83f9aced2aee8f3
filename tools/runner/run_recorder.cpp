#include "tools/runner/run_recorder.h"

#include "tools/capture/png_writer.h"

RunRecorder::RunRecorder(sim::Machine& machine, const RunOptions& options, RunOutputs& outputs, HostMusic* music,
                         uint64_t frame_limit)
    // The window renders the music it plays itself; the video takes it from there.
    : machine_(machine), outputs_(outputs), music_(outputs.wav || (outputs.video && !options.window) ? music : nullptr),
      frame_limit_(frame_limit),
      still_scale_(options.picture_scale == 0 ? capture::StillScale() : capture::StillScale(options.picture_scale)) {
    if (outputs_.gif)
        gif_ = std::make_unique<capture::GifRecorder>(*outputs_.gif,
                                                      options.gif_once ? capture::GifLoop::Once : capture::GifLoop::Forever,
                                                      still_scale_);
    if (outputs_.wav)
        wav_ = std::make_unique<capture::WavStream>(*outputs_.wav, brim::music::MusicPlayer::SAMPLE_RATE,
                                                    brim::music::MusicPlayer::CHANNELS);
    if (outputs_.video)
        video_ = std::make_unique<VideoFile>(*outputs_.video, options.video_scale, brim::music::MusicPlayer::SAMPLE_RATE,
                                             brim::music::MusicPlayer::CHANNELS);
    // Whoever renders the music (this recorder, or the window it plays in) hands every sample to
    // the files that keep them, as it comes.
    if (music != nullptr && (wav_ || video_))
        music->listen([this](std::span<const int16_t> samples) {
            if (held_) return;
            if (wav_) wav_->write(samples);
            if (video_) video_->add_samples(samples);
        });
    machine_.add_frame_listener([this](sim::RasterClock::Event e, uint64_t) {
        if (e == sim::RasterClock::Event::RetraceStart) render_music();
    });
    // From the display under way, what the host left on screen when the program started.
    shown_.emplace(
        machine_, [this](uint64_t frame) { return wants(frame); },
        [this](const sim::Frame& frame, double seconds) { on_frame_shown(frame, seconds); });
}

namespace {
// When the display of a frame begins: frame F's display starts F whole frames after time zero.
double display_seconds(uint64_t frame) {
    return static_cast<double>(frame * sim::RasterTiming::DOTS_PER_FRAME) / sim::RasterTiming::DOT_RATE_HZ;
}
}  // namespace

bool RunRecorder::wants(uint64_t frame) {
    if (frame < first_frame_) return false;
    // A frame the GIF would drop for the next one is not even scanned out, unless a PNG wants it.
    bool wanted = video_ || (gif_ && gif_->needs(display_seconds(frame), display_seconds(frame + 1)));
    for (const PngOutput& p : outputs_.pngs) wanted |= p.frame == frame && !p.written;
    return wanted;
}

void RunRecorder::on_frame_shown(const sim::Frame& frame, double seconds_at_display) {
    for (PngOutput& p : outputs_.pngs) {
        if (p.frame != frame.number || p.written) continue;
        p.file.write(capture::png_file_bytes(frame, still_scale_));
        p.file.commit();
        p.written = true;
    }
    if (gif_) gif_->add(frame, seconds_at_display);
    if (video_) video_->add_frame(frame);
    if (gif_ || video_)
        progress_.update("brim: recording " + (gif_ ? outputs_.gif : outputs_.video)->path() + ": frame " +
                         std::to_string(frame.number) +
                         (frame_limit_ != 0 ? " of at most " + std::to_string(frame_limit_) : std::string()));
}

void RunRecorder::render_music() {
    HostMusic* music = music_ ? music_ : held_music_;
    if (!music) return;
    music->render_until(machine_.clock.seconds(), samples_);
    samples_.clear();  // the listener has them
}

std::vector<std::string> RunRecorder::finish() {
    shown_->flush();  // the frame on screen when the run ended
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
    if (music_) render_music();
    if (wav_) {
        wav_->finish();
        outputs_.wav->commit();
    }
    if (video_) video_->finish(machine_.frame());
    if (outputs_.trace) outputs_.trace->commit();
    return notes;
}

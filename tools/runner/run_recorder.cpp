#include "tools/runner/run_recorder.h"

#include "host/music/wav_writer.h"
#include "tools/capture/png_writer.h"

RunRecorder::RunRecorder(sim::Machine& machine, const RunOptions& options, HostMusic* music)
    : machine_(machine), options_(options), music_(options.wav.empty() ? nullptr : music),
      png_written_(options.png.size(), false) {
    if (!options_.gif.empty()) gif_ = std::make_unique<capture::GifRecorder>(options_.gif);
    machine_.add_frame_listener([this](sim::RasterClock::Event e, uint64_t frame) {
        if (e == sim::RasterClock::Event::ActiveDisplayStart) on_frame_shown(frame);
        else render_music();
    });
    on_frame_shown(0);  // what the host left on screen when the program started
}

void RunRecorder::on_frame_shown(uint64_t frame) {
    bool wanted = gif_ != nullptr;
    for (const auto& [f, path] : options_.png) wanted |= f == frame;
    if (!wanted) return;
    machine_.vga.scan_out(frame_);
    frame_.number = frame;
    for (size_t i = 0; i < options_.png.size(); ++i) {
        if (options_.png[i].first != frame || png_written_[i]) continue;
        capture::write_png(frame_, options_.png[i].second);
        png_written_[i] = true;
    }
    if (gif_) gif_->add(frame_, machine_.clock.seconds());
}

void RunRecorder::render_music() {
    if (!music_) return;
    const double now = machine_.clock.seconds();
    music_->player.render(now - music_seconds_, samples_);
    music_seconds_ = now;
}

std::vector<std::string> RunRecorder::finish() {
    std::vector<std::string> warnings;
    if (gif_) gif_->finish(machine_.clock.seconds());
    for (size_t i = 0; i < options_.png.size(); ++i)
        if (!png_written_[i])
            warnings.push_back("frame " + std::to_string(options_.png[i].first) + " was never shown; " +
                               options_.png[i].second + " not written");
    if (music_) {
        render_music();
        brim::music::write_wav(options_.wav, samples_, brim::music::MusicPlayer::SAMPLE_RATE,
                               brim::music::MusicPlayer::CHANNELS);
    }
    return warnings;
}

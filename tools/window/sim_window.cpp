#include "tools/window/sim_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <thread>
#include <vector>

#include "host/music/music_player.h"
#include "tools/capture/png_writer.h"
#include "tools/files/bad_input.h"

SimWindow::SimWindow(const FrontEndSetup& setup)
    : machine_(setup.machine), host_(setup.host), music_(setup.music), device_(window_device()),
      program_(setup.program) {
    char error[512] = "";
    screen_ = device_.open(program_.c_str(), setup.verbose ? 1 : 0, error, sizeof error);
    if (!screen_) throw BadInput("--window", error);
    if (music_)
        audio_ = device_.open_audio(screen_, brim::music::MusicPlayer::SAMPLE_RATE, brim::music::MusicPlayer::CHANNELS,
                                    setup.verbose ? 1 : 0) != 0;
    if (host_) host_->set_mouse(mouse_);
    start_ = std::chrono::steady_clock::now();
    title_since_ = start_;
    update_title();
}

SimWindow::~SimWindow() { device_.close(screen_); }

void SimWindow::frame_shown(const sim::Frame& frame) {
    ++title_frames_;
    update_title();
    const std::vector<uint8_t> rgb = frame.rgb();
    device_.show(screen_, rgb.data());
    pump_events(frame);
    queue_music();
    keep_real_time();
}

void SimWindow::pump_events(const sim::Frame& shown) {
    BrimWindowEvent e;
    while (device_.poll(screen_, &e)) {
        switch (e.kind) {
        case BRIM_WINDOW_QUIT: throw WindowClosed();
        case BRIM_WINDOW_SCREENSHOT: save_screenshot(shown); break;
        case BRIM_WINDOW_KEY: key_changes_.emplace_back(e.code, e.down != 0); break;
        case BRIM_WINDOW_MOUSE_MOVE:
            if (e.placed) mouse_ = {e.x, e.y, mouse_.buttons};
            mouse_.buttons = e.buttons;
            mouse_states_.push_back(mouse_);
            break;
        case BRIM_WINDOW_MOUSE_BUTTON: {
            if (e.placed) mouse_ = {e.x, e.y, mouse_.buttons};
            const uint16_t bit = e.button;
            mouse_.buttons = static_cast<uint16_t>(e.down ? mouse_.buttons | bit : mouse_.buttons & ~bit);
            mouse_states_.push_back(mouse_);
            break;
        }
        default: break;
        }
    }
}

// Each retrace takes what came since the one before, but what goes down and up again takes two
// retraces at least: a tap or a click shorter than a frame is seen for one, as under HOST.COM.
// Moves of the mouse with the same buttons collapse to the last.
void SimWindow::retrace(uint64_t) {
    std::array<bool, 128> changed{};
    size_t keys = 0;
    for (; keys < key_changes_.size(); ++keys) {
        const auto [code, down] = key_changes_[keys];
        if (changed[code & 0x7F]) break;
        changed[code & 0x7F] = true;
        if (host_) host_->set_key(code, down);
    }
    key_changes_.erase(key_changes_.begin(), key_changes_.begin() + static_cast<std::ptrdiff_t>(keys));

    if (mouse_states_.empty()) return;
    size_t last = 0;
    while (last + 1 < mouse_states_.size() && mouse_states_[last + 1].buttons == mouse_states_[0].buttons) ++last;
    if (host_) host_->set_mouse(mouse_states_[last]);
    mouse_states_.erase(mouse_states_.begin(), mouse_states_.begin() + static_cast<std::ptrdiff_t>(last + 1));
}

// Rendered for a video of the window too (the music's listener), with a sound card or without.
void SimWindow::queue_music() {
    if (!music_ || (!audio_ && !music_->listened())) return;
    const double now = machine_.clock.seconds();
    std::vector<int16_t> samples;
    music_->render(now - music_seconds_, samples);
    music_seconds_ = now;
    if (audio_) device_.queue_audio(screen_, samples.data(), samples.size());
}

void SimWindow::keep_real_time() {
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(machine_.clock.seconds()));
    std::this_thread::sleep_until(due);
}

void SimWindow::save_screenshot(const sim::Frame& frame) {
    const std::string name = "brim-" + std::to_string(frame.number) + ".png";
    try {
        // In the folder brim was started in, reached from its descriptor like any folder it writes in.
        capture::write_png(frame, FolderFile(std::make_shared<const Folder>(Folder::open(".")), name));
        say("frame " + std::to_string(frame.number) + " written to " + name);
    } catch (const std::runtime_error& e) {  // a fault of brim goes on as one
        say(e.what());
    }
}

// The title names the program and the frames a second the window really shows (70 when it keeps up).
void SimWindow::update_title() {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - title_since_).count();
    if (title_frames_ != 0 && seconds < 1.0) return;
    char title[128];
    if (title_frames_ == 0)
        std::snprintf(title, sizeof title, "%s - brim", program_.c_str());
    else
        std::snprintf(title, sizeof title, "%s - brim, %.0f frames/s", program_.c_str(),
                      static_cast<double>(title_frames_) / seconds);
    device_.set_title(screen_, title);
    title_since_ = now;
    title_frames_ = 0;
}

std::unique_ptr<RunFrontEnd> open_window(const FrontEndSetup& setup) { return std::make_unique<SimWindow>(setup); }

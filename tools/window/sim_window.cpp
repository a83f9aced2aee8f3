#include "tools/window/sim_window.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <thread>
#include <vector>

#include "tools/capture/png_writer.h"
#include "tools/files/bad_input.h"
#include "tools/window/pc_scan_codes.h"

namespace {
constexpr int SCALE = 3;
constexpr int WINDOW_W = 320 * SCALE;
constexpr int WINDOW_H = 240 * SCALE;  // the 4:3 monitor: rows are 1.2 times as tall as wide

// The sound libraries under SDL (ALSA, PulseAudio) print their complaints about a machine without
// a sound card straight to standard error; they are kept off it unless asked for.
class QuietStderr {
public:
    explicit QuietStderr(bool quiet) {
        if (!quiet) return;
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

[[noreturn]] void no_window(const char* what) { throw BadInput("--window", std::string(what) + ": " + SDL_GetError()); }

}  // namespace

SimWindow::SimWindow(sim::Machine& machine, sim::SimHost* host, HostMusic* music, const std::string& program,
                     bool verbose)
    : machine_(machine), host_(host), music_(music), program_(program) {
    {
        QuietStderr quiet(!verbose);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0) no_window("no window");
    }
    window_ = SDL_CreateWindow(program_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_W, WINDOW_H,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) no_window("no window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) no_window("no renderer");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    if (!texture_) no_window("no texture");
    SDL_ShowCursor(SDL_DISABLE);  // the programs draw their own pointer

    if (music_ && SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_AudioSpec want{};
        want.freq = brim::music::MusicPlayer::SAMPLE_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = brim::music::MusicPlayer::CHANNELS;
        want.samples = 1024;
        QuietStderr quiet(!verbose);
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
    }
    if (host_) host_->set_mouse(mouse_);
    start_ = std::chrono::steady_clock::now();
    title_since_ = start_;
    update_title();
    // The program's busy waits on memory go on frame by frame, so the window keeps answering.
    machine_.set_wake_source([this](uint64_t after) { return after + 1; });
    // What a person does reaches the host at the next retrace, as a script's event at that frame
    // would: so a recording of the window plays back to the same frames.
    machine_.add_frame_listener([this](sim::RasterClock::Event e, uint64_t) {
        if (e == sim::RasterClock::Event::RetraceStart) apply_input();
        if (e == sim::RasterClock::Event::ActiveDisplayStart) on_frame_shown();
    });
}

SimWindow::~SimWindow() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SimWindow::on_frame_shown() {
    machine_.vga.scan_out(frame_);
    shown_frame_ = machine_.frame();
    frame_.number = shown_frame_;
    ++title_frames_;
    update_title();
    const std::vector<uint8_t> rgb = frame_.rgb();
    SDL_UpdateTexture(texture_, nullptr, rgb.data(), 320 * 3);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    pump_events();
    queue_music();
    keep_real_time();
}

void SimWindow::pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: throw WindowClosed();
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.scancode == SDL_SCANCODE_F12) {
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0) save_screenshot();
                break;  // the window's key, not the program's
            }
            if (e.key.repeat == 0)
                if (const uint8_t code = pc_scan_code(e.key.keysym.scancode))
                    key_changes_.emplace_back(code, e.type == SDL_KEYDOWN);
            break;
        // The event's own place and buttons, not SDL's global state: they are what came, in order.
        case SDL_MOUSEMOTION:
            mouse_at(e.motion.x, e.motion.y);
            mouse_.buttons = static_cast<uint16_t>((e.motion.state & SDL_BUTTON_LMASK ? 1 : 0) |
                                                   (e.motion.state & SDL_BUTTON_RMASK ? 2 : 0));
            mouse_states_.push_back(mouse_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            mouse_at(e.button.x, e.button.y);
            const uint16_t bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            mouse_.buttons = static_cast<uint16_t>(e.type == SDL_MOUSEBUTTONDOWN ? mouse_.buttons | bit
                                                                                 : mouse_.buttons & ~bit);
            mouse_states_.push_back(mouse_);
            break;
        }
        default: break;
        }
    }
}

void SimWindow::mouse_at(int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    mouse_.x = static_cast<uint16_t>(std::clamp(x * 320 / w, 0, 319));
    mouse_.y = static_cast<uint16_t>(std::clamp(y * 200 / h, 0, 199));
}

// Each retrace takes what came since the one before, but what goes down and up again takes two
// retraces at least: a tap or a click shorter than a frame is seen for one, as under HOST.COM.
// Moves of the mouse with the same buttons collapse to the last.
void SimWindow::apply_input() {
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

void SimWindow::queue_music() {
    if (!music_ || audio_ == 0) return;
    const double now = machine_.clock.seconds();
    std::vector<int16_t> samples;
    music_->player.render(now - music_seconds_, samples);
    music_seconds_ = now;
    SDL_QueueAudio(audio_, samples.data(), static_cast<uint32_t>(samples.size() * sizeof(int16_t)));
}

void SimWindow::keep_real_time() {
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(machine_.clock.seconds()));
    std::this_thread::sleep_until(due);
}

void SimWindow::save_screenshot() {
    const std::string name = "brim-" + std::to_string(shown_frame_) + ".png";
    try {
        capture::write_png(frame_, name);
        std::cerr << "brim: frame " << shown_frame_ << " written to " << name << "\n";
    } catch (const std::exception& e) {
        std::cerr << "brim: " << e.what() << "\n";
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
    SDL_SetWindowTitle(window_, title);
    title_since_ = now;
    title_frames_ = 0;
}

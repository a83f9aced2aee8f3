#include "tools/window/sim_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tools/window/pc_scan_codes.h"

namespace {
constexpr int SCALE = 3;
constexpr int WINDOW_W = 320 * SCALE;
constexpr int WINDOW_H = 240 * SCALE;  // the 4:3 monitor: rows are 1.2 times as tall as wide
}  // namespace

SimWindow::SimWindow(sim::Machine& machine, sim::SimHost* host, HostMusic* music)
    : machine_(machine), host_(host), music_(music) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    window_ = SDL_CreateWindow("Brimmelstan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_W, WINDOW_H,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    if (!texture_) throw std::runtime_error(std::string("no texture: ") + SDL_GetError());
    SDL_ShowCursor(SDL_DISABLE);  // the programs draw their own pointer

    if (music_ && SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_AudioSpec want{};
        want.freq = brim::music::MusicPlayer::SAMPLE_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = brim::music::MusicPlayer::CHANNELS;
        want.samples = 1024;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
    }
    if (host_) host_->set_mouse(mouse_);
    start_ = std::chrono::steady_clock::now();
    // The program's busy waits on memory go on frame by frame, so the window keeps answering.
    machine_.set_wake_source([this](uint64_t after) { return after + 1; });
    machine_.add_frame_listener([this](sim::RasterClock::Event e, uint64_t) {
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
    std::vector<uint8_t> rgb(320 * 200 * 3);
    for (size_t i = 0; i < frame_.pixels.size(); ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = frame_.palette[frame_.pixels[i] * 3 + c];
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
            if (e.key.repeat == 0 && host_)
                if (const uint8_t code = pc_scan_code(e.key.keysym.scancode)) host_->set_key(code, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int w = 0, h = 0, x = 0, y = 0;
            SDL_GetWindowSize(window_, &w, &h);
            const uint32_t buttons = SDL_GetMouseState(&x, &y);
            if (w <= 0 || h <= 0) break;
            mouse_.x = static_cast<uint16_t>(std::clamp(x * 320 / w, 0, 319));
            mouse_.y = static_cast<uint16_t>(std::clamp(y * 200 / h, 0, 199));
            mouse_.buttons = static_cast<uint16_t>((buttons & SDL_BUTTON_LMASK ? 1 : 0) | (buttons & SDL_BUTTON_RMASK ? 2 : 0));
            if (host_) host_->set_mouse(mouse_);
            break;
        }
        default: break;
        }
    }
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

// The window device on SDL: the only code of brim that calls SDL.
#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "tools/files/null_device.h"
#include "tools/window/key_router.h"
#include "tools/window/picture_fit.h"
#include "tools/window/window_device.h"

struct BrimScreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // the 320 x 200 picture
    SDL_Texture* sharp = nullptr;    // the picture at whole multiples, at least the size shown
    int sharp_w = 0;
    int sharp_h = 0;
    SDL_AudioDeviceID audio = 0;
    window::Fit fit = window::Fit::Whole;
    window::KeyRouter keys;
    std::deque<BrimWindowEvent> pending;  // events made from one SDL event, not yet polled
};

namespace {

constexpr int SCALE = 3;
// The 4:3 monitor: rows are 1.2 times as tall as wide.
constexpr int WINDOW_W = window::SHOWN_WIDTH * SCALE;
constexpr int WINDOW_H = window::SHOWN_HEIGHT * SCALE;

// The sound libraries under SDL (ALSA, PulseAudio) print their complaints about a machine without
// a sound card straight to standard error; they are kept off it unless asked for.
class QuietStderr {
public:
    explicit QuietStderr(bool quiet) {
        if (!quiet) return;
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = open_null_device(O_WRONLY);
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

void close_screen(BrimScreen* s) {
    if (s->audio != 0) SDL_CloseAudioDevice(s->audio);
    if (s->sharp) SDL_DestroyTexture(s->sharp);
    if (s->texture) SDL_DestroyTexture(s->texture);
    if (s->renderer) SDL_DestroyRenderer(s->renderer);
    if (s->window) SDL_DestroyWindow(s->window);
    SDL_Quit();
    delete s;
}

BrimScreen* fail(BrimScreen* s, const char* what, char* error, size_t size) {
    std::snprintf(error, size, "%s: %s", what, SDL_GetError());
    close_screen(s);
    return nullptr;
}

BrimScreen* open_screen(const BrimWindowSettings* settings, char* error, size_t size) {
    {
        QuietStderr quiet(settings->verbose == 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::snprintf(error, size, "no window: %s", SDL_GetError());
            return nullptr;
        }
    }
    auto* s = new BrimScreen;
    s->fit = settings->fill != 0 ? window::Fit::Fill : window::Fit::Whole;
    s->window = SDL_CreateWindow(settings->title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_W, WINDOW_H,
                                 SDL_WINDOW_RESIZABLE);
    if (!s->window) return fail(s, "no window", error, size);
    SDL_SetWindowMinimumSize(s->window, window::SHOWN_WIDTH, window::SHOWN_HEIGHT);
    s->renderer = SDL_CreateRenderer(s->window, -1, 0);
    if (!s->renderer) return fail(s, "no renderer", error, size);
    s->texture = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    if (!s->texture) return fail(s, "no texture", error, size);
    SDL_ShowCursor(SDL_DISABLE);  // the programs draw their own pointer
    return s;
}

int open_audio(BrimScreen* s, int rate, int channels, int verbose) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return 0;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<uint8_t>(channels);
    want.samples = 1024;
    QuietStderr quiet(verbose == 0);
    s->audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (s->audio != 0) SDL_PauseAudioDevice(s->audio, 0);
    return s->audio != 0 ? 1 : 0;
}

// Pixels that stay sharp at any size: the picture is first made a whole number of times larger,
// at least as large as it is shown, by repeating pixels; only that is smoothed down to the size
// shown, so no row of the picture is a line taller than the next and the edges are soft by less
// than a screen pixel.
SDL_Texture* sharp_picture(BrimScreen* s, const window::Rect& shown) {
    const int w = window::PICTURE_WIDTH * ((shown.w + window::PICTURE_WIDTH - 1) / window::PICTURE_WIDTH);
    const int h = window::PICTURE_HEIGHT * ((shown.h + window::PICTURE_HEIGHT - 1) / window::PICTURE_HEIGHT);
    if (w == shown.w && h == shown.h) return s->texture;
    if (s->sharp && (s->sharp_w != w || s->sharp_h != h)) {
        SDL_DestroyTexture(s->sharp);
        s->sharp = nullptr;
    }
    if (!s->sharp) {
        s->sharp = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!s->sharp) return s->texture;  // a renderer without targets: plain nearest pixels
        SDL_SetTextureScaleMode(s->sharp, SDL_ScaleModeLinear);
        s->sharp_w = w;
        s->sharp_h = h;
    }
    SDL_SetRenderTarget(s->renderer, s->sharp);
    SDL_RenderCopy(s->renderer, s->texture, nullptr, nullptr);
    SDL_SetRenderTarget(s->renderer, nullptr);
    return s->sharp;
}

void show(BrimScreen* s, const uint8_t* rgb) {
    SDL_UpdateTexture(s->texture, nullptr, rgb, window::PICTURE_WIDTH * 3);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s->renderer, &w, &h);
    const window::Rect shown = window::picture_rect(w, h, s->fit);
    SDL_Texture* picture = sharp_picture(s, shown);
    SDL_SetRenderDrawColor(s->renderer, 0, 0, 0, 255);
    SDL_RenderClear(s->renderer);
    const SDL_Rect to{shown.x, shown.y, shown.w, shown.h};
    SDL_RenderCopy(s->renderer, picture, nullptr, &to);
    SDL_RenderPresent(s->renderer);
}

void set_title(BrimScreen* s, const char* title) { SDL_SetWindowTitle(s->window, title); }

// The place on the 320 x 200 screen of a place in the window, as large as it is now; over the bars,
// the nearest edge of the picture.
void place(BrimScreen* s, int x, int y, BrimWindowEvent& out) {
    int w = 0, h = 0;
    SDL_GetWindowSize(s->window, &w, &h);
    if (w <= 0 || h <= 0) return;
    const window::Pixel p = window::picture_pixel(window::picture_rect(w, h, s->fit), x, y);
    out.placed = 1;
    out.x = static_cast<uint16_t>(p.x);
    out.y = static_cast<uint16_t>(p.y);
}

void switch_full_screen(BrimScreen* s) {
    const bool full = (SDL_GetWindowFlags(s->window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(s->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int poll(BrimScreen* s, BrimWindowEvent* out) {
    SDL_Event e;
    while (s->pending.empty() && SDL_PollEvent(&e)) {
        BrimWindowEvent made{};
        switch (e.type) {
        case SDL_QUIT: made.kind = BRIM_WINDOW_QUIT; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (s->keys.route(e.key, s->pending)) switch_full_screen(s);
            break;
        // The event's own place and buttons, not SDL's global state: they are what came, in order.
        case SDL_MOUSEMOTION:
            made.kind = BRIM_WINDOW_MOUSE_MOVE;
            place(s, e.motion.x, e.motion.y, made);
            made.buttons = static_cast<uint16_t>((e.motion.state & SDL_BUTTON_LMASK ? 1 : 0) |
                                                 (e.motion.state & SDL_BUTTON_RMASK ? 2 : 0));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            made.kind = BRIM_WINDOW_MOUSE_BUTTON;
            place(s, e.button.x, e.button.y, made);
            made.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            made.down = e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
            break;
        default: break;
        }
        if (made.kind != 0) s->pending.push_back(made);
    }
    if (s->pending.empty()) return 0;
    *out = s->pending.front();
    s->pending.pop_front();
    return 1;
}

void queue_audio(BrimScreen* s, const int16_t* samples, size_t count) {
    if (s->audio != 0) SDL_QueueAudio(s->audio, samples, static_cast<uint32_t>(count * sizeof(int16_t)));
}

constexpr BrimWindowDevice SDL_DEVICE{BRIM_WINDOW_DEVICE_VERSION, open_screen, open_audio, close_screen, show,
                                      set_title, poll, queue_audio};

}  // namespace

extern "C" __attribute__((visibility("default"))) const BrimWindowDevice* brim_window_device(uint32_t version) {
    return version == BRIM_WINDOW_DEVICE_VERSION ? &SDL_DEVICE : nullptr;
}

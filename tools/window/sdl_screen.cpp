// The window device on SDL: the only code of brim that calls SDL.
#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "tools/files/null_device.h"
#include "tools/window/pc_scan_codes.h"
#include "tools/window/window_device.h"

struct BrimScreen {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0;
};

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

BrimScreen* open_screen(const char* title, int verbose, char* error, size_t size) {
    {
        QuietStderr quiet(verbose == 0);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::snprintf(error, size, "no window: %s", SDL_GetError());
            return nullptr;
        }
    }
    auto* s = new BrimScreen;
    s->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WINDOW_W, WINDOW_H,
                                 SDL_WINDOW_RESIZABLE);
    if (!s->window) return fail(s, "no window", error, size);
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

void show(BrimScreen* s, const uint8_t* rgb) {
    SDL_UpdateTexture(s->texture, nullptr, rgb, 320 * 3);
    SDL_RenderClear(s->renderer);
    SDL_RenderCopy(s->renderer, s->texture, nullptr, nullptr);
    SDL_RenderPresent(s->renderer);
}

void set_title(BrimScreen* s, const char* title) { SDL_SetWindowTitle(s->window, title); }

// The place on the 320 x 200 screen of a place in the window, as large as it is now.
void place(BrimScreen* s, int x, int y, BrimWindowEvent& out) {
    int w = 0, h = 0;
    SDL_GetWindowSize(s->window, &w, &h);
    if (w <= 0 || h <= 0) return;
    out.placed = 1;
    out.x = static_cast<uint16_t>(std::clamp(x * 320 / w, 0, 319));
    out.y = static_cast<uint16_t>(std::clamp(y * 200 / h, 0, 199));
}

int poll(BrimScreen* s, BrimWindowEvent* out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        *out = BrimWindowEvent{};
        switch (e.type) {
        case SDL_QUIT: out->kind = BRIM_WINDOW_QUIT; return 1;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat != 0) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_F12) {  // the window's key, not the program's
                if (e.type != SDL_KEYDOWN) break;
                out->kind = BRIM_WINDOW_SCREENSHOT;
                return 1;
            }
            if (const uint8_t code = pc_scan_code(e.key.keysym.scancode)) {
                out->kind = BRIM_WINDOW_KEY;
                out->code = code;
                out->down = e.type == SDL_KEYDOWN ? 1 : 0;
                return 1;
            }
            break;
        // The event's own place and buttons, not SDL's global state: they are what came, in order.
        case SDL_MOUSEMOTION:
            out->kind = BRIM_WINDOW_MOUSE_MOVE;
            place(s, e.motion.x, e.motion.y, *out);
            out->buttons = static_cast<uint16_t>((e.motion.state & SDL_BUTTON_LMASK ? 1 : 0) |
                                                 (e.motion.state & SDL_BUTTON_RMASK ? 2 : 0));
            return 1;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out->kind = BRIM_WINDOW_MOUSE_BUTTON;
            place(s, e.button.x, e.button.y, *out);
            out->button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
            out->down = e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
            return 1;
        default: break;
        }
    }
    return 0;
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

// The window device on SDL: the only code of brim that calls SDL.
#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "tools/files/null_device.h"
#include "tools/window/key_router.h"
#include "tools/window/picture_fit.h"
#include "tools/window/timeline_bar.h"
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
    // What the last view showed besides the picture, which the mouse is placed against.
    bool timeline = false;
    window::TimelineState timeline_state;
    int pane_w = 0;
    int pane_h = 0;
    SDL_Texture* pane = nullptr;
    SDL_Texture* strip = nullptr;  // the timeline at the size it is shown
    int strip_w = 0;
    int strip_h = 0;
    std::vector<uint8_t> strip_rgb;
    window::Growth grown;  // what the window grew by for them
    bool dragging = false;          // the left button went down on the timeline
    uint16_t held_off_buttons = 0;  // buttons that went down on the pane: theirs, not the program's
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
    if (s->strip) SDL_DestroyTexture(s->strip);
    if (s->pane) SDL_DestroyTexture(s->pane);
    if (s->sharp) SDL_DestroyTexture(s->sharp);
    if (s->texture) SDL_DestroyTexture(s->texture);
    if (s->renderer) SDL_DestroyRenderer(s->renderer);
    if (s->window) SDL_DestroyWindow(s->window);
    SDL_Quit();
    delete s;
}

BrimScreen* fail(BrimScreen* s, const char* what, char* error, size_t size) {
    // The message is read before close_screen, whose SDL calls could replace it.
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
    // Sound is not initialised when open_screen had to fall back to video alone; 0 then tells the
    // caller to go on without it.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) return 0;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<uint8_t>(channels);
    want.samples = 1024;
    QuietStderr quiet(verbose == 0);
    // With no callback in `want`, samples are pushed by queue_audio. The 0 for allowed changes
    // makes SDL convert to the card's format itself, so the samples can stay as asked for.
    s->audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    // SDL opens a device paused, and nothing would play without this.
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

// The window grows by what the timeline and the pane take and shrinks back as they go, so the
// picture keeps its size; at full screen or maximised they take from the picture instead.
void grow_for(BrimScreen* s, bool timeline, int pane_w, int pane_h) {
    if (timeline == s->timeline && pane_w == s->pane_w && pane_h == s->pane_h) return;
    const bool fixed = (SDL_GetWindowFlags(s->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
    int w = 0, h = 0;
    SDL_GetWindowSize(s->window, &w, &h);
    const int room_h = h - s->grown.h;
    const window::Growth g = fixed ? window::Growth{} : window::window_growth(room_h, timeline, pane_w, pane_h);
    if (fixed) {
        s->grown = g;
        return;
    }
    const int room_w = w - s->grown.w;
    int new_w = room_w + g.w, new_h = room_h + g.h;
    // No larger than the screen it is on, and moved back onto it where it grew past its edge; what
    // the pane and the bar cannot have, they take from the picture.
    SDL_Rect screen{};
    int x = 0, y = 0;
    SDL_GetWindowPosition(s->window, &x, &y);
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(s->window), 0), &screen) == 0 && screen.w > 0) {
        int top = 0, left = 0, bottom = 0, right = 0;  // the window manager's frame around it
        SDL_GetWindowBordersSize(s->window, &top, &left, &bottom, &right);
        new_w = std::min(new_w, screen.w - left - right);
        new_h = std::min(new_h, screen.h - top - bottom);
        x = std::max(std::min(x, screen.x + screen.w - right - new_w), screen.x + left);
        y = std::max(std::min(y, screen.y + screen.h - bottom - new_h), screen.y + top);
        SDL_SetWindowPosition(s->window, x, y);
    }
    SDL_SetWindowSize(s->window, new_w, new_h);
    s->grown = {std::max(new_w - room_w, 0), std::max(new_h - room_h, 0)};
}

void show_pane(BrimScreen* s, const BrimWindowView* v, const window::Rect& at) {
    if (s->pane && (s->pane_w != v->pane_width || s->pane_h != v->pane_height)) {
        SDL_DestroyTexture(s->pane);
        s->pane = nullptr;
    }
    if (!s->pane) {
        s->pane = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, v->pane_width, v->pane_height);
        if (!s->pane) return;
        SDL_SetTextureScaleMode(s->pane, SDL_ScaleModeLinear);  // its text stays legible made smaller
    }
    SDL_UpdateTexture(s->pane, nullptr, v->pane, v->pane_width * 3);
    const SDL_Rect to{at.x, at.y, at.w, at.h};
    SDL_RenderCopy(s->renderer, s->pane, nullptr, &to);
}

// Drawn at the size shown, so the marker is sharp.
void show_timeline(BrimScreen* s, const window::Rect& at) {
    if (at.w <= 0 || at.h <= 0) return;
    if (s->strip && (s->strip_w != at.w || s->strip_h != at.h)) {
        SDL_DestroyTexture(s->strip);
        s->strip = nullptr;
    }
    if (!s->strip) {
        s->strip = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, at.w, at.h);
        if (!s->strip) return;
        s->strip_w = at.w;
        s->strip_h = at.h;
    }
    s->strip_rgb.resize(static_cast<size_t>(at.w) * at.h * 3);
    window::draw_timeline(s->strip_rgb, at.w, at.h, s->timeline_state);
    SDL_UpdateTexture(s->strip, nullptr, s->strip_rgb.data(), at.w * 3);
    const SDL_Rect to{at.x, at.y, at.w, at.h};
    SDL_RenderCopy(s->renderer, s->strip, nullptr, &to);
}

void show(BrimScreen* s, const BrimWindowView* v) {
    const int pane_w = v->pane ? v->pane_width : 0, pane_h = v->pane ? v->pane_height : 0;
    grow_for(s, v->timeline != 0, pane_w, pane_h);
    s->timeline = v->timeline != 0;
    s->timeline_state = {v->frame, v->played, v->seekable != 0, v->earliest};
    s->pane_w = pane_w;
    s->pane_h = pane_h;
    SDL_UpdateTexture(s->texture, nullptr, v->picture, window::PICTURE_WIDTH * 3);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s->renderer, &w, &h);
    const window::Layout layout = window::window_layout(w, h, s->fit, s->timeline, pane_w, pane_h);
    SDL_Texture* picture = sharp_picture(s, layout.picture);
    SDL_SetRenderDrawColor(s->renderer, 0, 0, 0, 255);
    SDL_RenderClear(s->renderer);
    const SDL_Rect to{layout.picture.x, layout.picture.y, layout.picture.w, layout.picture.h};
    SDL_RenderCopy(s->renderer, picture, nullptr, &to);
    if (s->timeline) show_timeline(s, layout.timeline);
    if (v->pane) show_pane(s, v, layout.pane);
    SDL_RenderPresent(s->renderer);
}

void set_title(BrimScreen* s, const char* title) { SDL_SetWindowTitle(s->window, title); }

window::Layout layout_now(BrimScreen* s) {
    int w = 0, h = 0;
    SDL_GetWindowSize(s->window, &w, &h);
    return window::window_layout(w, h, s->fit, s->timeline, s->pane_w, s->pane_h);
}

// The place on the 320 x 200 screen of a place in the window, as large as it is now; over the bars,
// the nearest edge of the picture.
void place(const window::Layout& layout, int x, int y, BrimWindowEvent& out) {
    if (layout.picture.w <= 0 || layout.picture.h <= 0) return;
    const window::Pixel p = window::picture_pixel(layout.picture, x, y);
    out.placed = 1;
    out.x = static_cast<uint16_t>(p.x);
    out.y = static_cast<uint16_t>(p.y);
}

BrimWindowEvent timeline_event(BrimScreen* s, const window::Layout& layout, int x, bool down) {
    BrimWindowEvent e{};
    e.kind = BRIM_WINDOW_TIMELINE;
    e.down = down ? 1 : 0;
    e.frame = window::timeline_frame_at(x - layout.timeline.x, layout.timeline.w, s->timeline_state.played);
    return e;
}

uint16_t button_bit(uint8_t sdl_button) {
    return sdl_button == SDL_BUTTON_LEFT ? 1 : sdl_button == SDL_BUTTON_RIGHT ? 2 : 0;
}

// A mouse event, for the program unless it is on the timeline or the pane: a press there, the moves
// of the drag it starts and its release are the window's, and a move over them is nobody's while
// no button of the program's is held.
BrimWindowEvent mouse_event(BrimScreen* s, const SDL_Event& e) {
    const window::Layout layout = layout_now(s);
    BrimWindowEvent made{};
    if (e.type == SDL_MOUSEMOTION) {
        if (s->dragging) return timeline_event(s, layout, e.motion.x, true);
        const uint16_t held = static_cast<uint16_t>((e.motion.state & SDL_BUTTON_LMASK ? 1 : 0) |
                                                    (e.motion.state & SDL_BUTTON_RMASK ? 2 : 0));
        const bool over_extras = window::contains(layout.timeline, e.motion.x, e.motion.y) ||
                                 window::contains(layout.pane, e.motion.x, e.motion.y);
        if (over_extras && (held & ~s->held_off_buttons) == 0) return made;
        made.kind = BRIM_WINDOW_MOUSE_MOVE;
        place(layout, e.motion.x, e.motion.y, made);
        made.buttons = static_cast<uint16_t>(held & ~s->held_off_buttons);
        return made;
    }
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const uint16_t bit = button_bit(e.button.button);
    if (down && e.button.button == SDL_BUTTON_LEFT && window::contains(layout.timeline, e.button.x, e.button.y)) {
        s->dragging = true;
        return timeline_event(s, layout, e.button.x, true);
    }
    if (!down && e.button.button == SDL_BUTTON_LEFT && s->dragging) {
        s->dragging = false;
        return timeline_event(s, layout, e.button.x, false);
    }
    if (down && (window::contains(layout.pane, e.button.x, e.button.y) || window::contains(layout.timeline, e.button.x, e.button.y))) {
        s->held_off_buttons |= bit;
        return made;
    }
    if (!down && (s->held_off_buttons & bit) != 0) {
        s->held_off_buttons &= static_cast<uint16_t>(~bit);
        return made;
    }
    made.kind = BRIM_WINDOW_MOUSE_BUTTON;
    place(layout, e.button.x, e.button.y, made);
    made.button = static_cast<uint8_t>(bit);
    made.down = down ? 1 : 0;
    return made;
}

void switch_full_screen(BrimScreen* s) {
    const bool full = (SDL_GetWindowFlags(s->window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(s->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The last event made is a drag on the timeline and the next SDL has is a move of it.
bool drag_goes_on(BrimScreen* s) {
    if (s->pending.back().kind != BRIM_WINDOW_TIMELINE || s->pending.back().down == 0) return false;
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_MOUSEMOTION;
}

int poll(BrimScreen* s, BrimWindowEvent* out) {
    SDL_Event e;
    while ((s->pending.empty() || drag_goes_on(s)) && SDL_PollEvent(&e)) {
        BrimWindowEvent made{};
        switch (e.type) {
        case SDL_QUIT: made.kind = BRIM_WINDOW_QUIT; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (s->keys.route(e.key, s->pending)) switch_full_screen(s);
            break;
        // The event's own place and buttons, not SDL's global state: they are what came, in order.
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: made = mouse_event(s, e); break;
        default: break;
        }
        // A drag on the timeline seeks once for all the moves that came meanwhile.
        if (made.kind == BRIM_WINDOW_TIMELINE && made.down != 0 && !s->pending.empty() &&
            s->pending.back().kind == BRIM_WINDOW_TIMELINE && s->pending.back().down != 0)
            s->pending.back() = made;
        else if (made.kind != 0)
            s->pending.push_back(made);
    }
    if (s->pending.empty()) return 0;
    *out = s->pending.front();
    s->pending.pop_front();
    return 1;
}

void queue_audio(BrimScreen* s, const int16_t* samples, size_t count) {
    // SDL counts bytes, not samples: 100 samples are 200 bytes.
    if (s->audio != 0) SDL_QueueAudio(s->audio, samples, static_cast<uint32_t>(count * sizeof(int16_t)));
}

void pause_audio(BrimScreen* s, int paused) {
    if (s->audio != 0) SDL_PauseAudioDevice(s->audio, paused);
}

void drop_audio(BrimScreen* s) {
    if (s->audio != 0) SDL_ClearQueuedAudio(s->audio);
}

void wait(BrimScreen*, int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

constexpr BrimWindowDevice SDL_DEVICE{BRIM_WINDOW_DEVICE_VERSION, open_screen, open_audio, close_screen, show, set_title,
                                      poll,      queue_audio, pause_audio, drop_audio, wait};

}  // namespace

// The C linkage keeps the name plain for lookup in a loaded module, and the version is checked
// before the caller gets a table to read.
extern "C" __attribute__((visibility("default"))) const BrimWindowDevice* brim_window_device(uint32_t version) {
    return version == BRIM_WINDOW_DEVICE_VERSION ? &SDL_DEVICE : nullptr;
}

/*
 * Sorts each keyboard event into a key for the program, a key of the window's own, a full-screen
 * switch or nothing. Alt is the case that needs memory: its press waits until a later event shows
 * whether it belongs to Alt+Enter. The order of the tests matters, as the chord and F11 must be
 * caught before the general case hands keys on.
 */
#include "tools/window/key_router.h"

#include "tools/window/pc_scan_codes.h"

namespace window {

namespace {

BrimWindowEvent key_event(uint8_t kind, uint8_t code, bool down) {
    BrimWindowEvent e{};
    e.kind = kind;
    e.code = code;
    e.down = down ? 1 : 0;
    return e;
}

// 0 means that the key is not the window's, and route then tries it as a PC key.
uint8_t own_key(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_F12: return BRIM_KEY_SCREENSHOT;
    case SDL_SCANCODE_F9: return BRIM_KEY_INSPECT;
    case SDL_SCANCODE_F10: return BRIM_KEY_PANE;
    case SDL_SCANCODE_F4: return BRIM_KEY_REWIND;
    case SDL_SCANCODE_F5: return BRIM_KEY_PAUSE;
    case SDL_SCANCODE_F6: return BRIM_KEY_STEP_BACK;
    case SDL_SCANCODE_F7: return BRIM_KEY_STEP_FORWARD;
    case SDL_SCANCODE_F8:
    case SDL_SCANCODE_P: return BRIM_KEY_POINTER;  // P as on the page
    case SDL_SCANCODE_LEFT: return BRIM_KEY_LEFT;
    case SDL_SCANCODE_RIGHT: return BRIM_KEY_RIGHT;
    case SDL_SCANCODE_UP: return BRIM_KEY_UP;
    case SDL_SCANCODE_DOWN: return BRIM_KEY_DOWN;
    default: return 0;
    }
}

bool is_alt(SDL_Scancode key) { return key == SDL_SCANCODE_LALT || key == SDL_SCANCODE_RALT; }
bool is_enter(SDL_Scancode key) { return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER; }

}  // namespace

bool KeyRouter::route(const SDL_KeyboardEvent& key, std::deque<BrimWindowEvent>& out) {
    // Auto-repeat is dropped, so holding F11 does not switch back and forth.
    if (key.repeat != 0) return false;
    const SDL_Scancode code = key.keysym.scancode;
    const bool down = key.type == SDL_KEYDOWN;
    // Either Alt is handed on as the left one.
    const uint8_t alt_code = pc_scan_code(SDL_SCANCODE_LALT);
    if (is_alt(code)) {
        if (down) {
            alt_held_back_ = true;
            alt_in_chord_ = false;
            return false;
        }
        // Alt tapped alone: the press held back goes out now, directly before its release.
        if (alt_held_back_ && !alt_in_chord_) out.push_back(key_event(BRIM_WINDOW_KEY, alt_code, true));
        if (!alt_in_chord_) out.push_back(key_event(BRIM_WINDOW_KEY, alt_code, false));
        alt_held_back_ = false;
        alt_in_chord_ = false;
        return false;
    }
    if (is_enter(code) && down && (alt_held_back_ || alt_in_chord_ || (key.keysym.mod & KMOD_ALT) != 0)) {
        alt_held_back_ = false;
        alt_in_chord_ = true;
        enter_in_chord_ = code;
        return true;
    }
    // Matched by key and not by Alt's state, so this release is dropped even when Alt was let go
    // first, while the other Enter's still passes.
    if (!down && code == enter_in_chord_) {
        enter_in_chord_ = SDL_SCANCODE_UNKNOWN;
        return false;
    }
    // Press and release both end here; the press alone switches.
    if (code == SDL_SCANCODE_F11) return down;
    // Any other key: a held-back Alt is the program's after all, and goes first.
    if (alt_held_back_ && down) {
        out.push_back(key_event(BRIM_WINDOW_KEY, alt_code, true));
        alt_held_back_ = false;
    }
    if (const uint8_t own = own_key(code)) {
        // The window's own keys are looked up first, so P goes out as the pointer key and not as a
        // scan code.
        out.push_back(key_event(BRIM_WINDOW_OWN_KEY, own, down));
    } else if (const uint8_t pc = pc_scan_code(code)) {
        out.push_back(key_event(BRIM_WINDOW_KEY, pc, down));
    }
    return false;
}

}  // namespace window

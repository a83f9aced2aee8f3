// Which keys are the program's and which the window's. F11 and Alt+Enter switch full screen and
// never reach the program, nor so a recording of it: the Alt of Alt+Enter is held back when it
// goes down, dropped when an Enter comes while it is held, and handed on late (just before the
// key that follows, or with its own release) when none does. The programs read only Esc and Enter,
// so an Alt that comes a little late changes nothing they do.
#pragma once

#include <SDL2/SDL_events.h>

#include <deque>

#include "tools/window/window_device.h"

namespace window {

class KeyRouter {
public:
    // What one key event does: the events for the run are appended to `out`; true when it
    // switches full screen.
    bool route(const SDL_KeyboardEvent& key, std::deque<BrimWindowEvent>& out);

private:
    bool alt_held_back_ = false;  // an Alt down not yet handed on
    bool alt_in_chord_ = false;   // that Alt went with an Enter: its release is dropped too
    SDL_Scancode enter_in_chord_ = SDL_SCANCODE_UNKNOWN;  // its release is dropped
};

}  // namespace window

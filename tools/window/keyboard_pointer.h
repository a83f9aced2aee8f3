// The program's pointer moved by keys, for people without a mouse: off until F8 or P turns it on; then
// the arrow keys move the pointer, each tap a pixel for an exact aim, faster the longer a key is
// held, and Space holds the left button. Esc, Enter and every other key stay the program's. The
// pointer goes to the host as a mouse would, so --record writes what it does as mouse events.
#pragma once

#include <stdint.h>

#include "host/host_core.h"

namespace window {

class KeyboardPointer {
public:
    enum Direction : uint8_t { LEFT, RIGHT, UP, DOWN };

    // Each tap of an arrow moves the pointer 1 pixel, however quick the taps come. An arrow held
    // HOLD_FRAMES frames (as a key repeats after a while) moves it on, 1 pixel a frame, then 1
    // more each STEP_FRAMES frames it stays down, up to TOP_SPEED.
    static constexpr int HOLD_FRAMES = 16;
    static constexpr int STEP_FRAMES = 6;
    static constexpr int TOP_SPEED = 6;
    static constexpr uint8_t BUTTON_KEY = 0x39;  // Space's scan code

    bool on() const { return on_; }
    // Turning it off lets the arrows go; the button is the caller's to let go.
    void toggle();
    void arrow(Direction d, bool down);
    // Where the pointer is after one more frame of the arrows held, from `at`, inside 320 x 200.
    // False when no arrow is held (the pointer stays).
    bool step(MouseReading& at);

private:
    bool on_ = false;
    bool held_[4] = {};
    int taps_[4] = {};     // presses since the last step
    int frames_held_ = 0;  // steps since an arrow went down with none held before
};

}  // namespace window

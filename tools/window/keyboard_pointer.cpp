/*
 * Collects arrow presses and releases between frames and turns them into one pointer move per
 * step. Taps are counted apart from the held state, so a press and release between two steps still
 * moves a pixel.
 */
#include "tools/window/keyboard_pointer.h"

#include <algorithm>

#include "tools/window/picture_fit.h"

namespace window {

void KeyboardPointer::toggle() {
    on_ = !on_;
    if (!on_) {
        // Releases are ignored while off, so an arrow left held here would still move the pointer
        // after turning on again.
        for (bool& h : held_) h = false;
        for (int& t : taps_) t = 0;
        frames_held_ = 0;
    }
}

void KeyboardPointer::arrow(Direction d, bool down) {
    if (!on_) return;
    const bool any_before = held_[LEFT] || held_[RIGHT] || held_[UP] || held_[DOWN];
    held_[d] = down;
    if (down) ++taps_[d];
    if (down && !any_before) frames_held_ = 0;
}

bool KeyboardPointer::step(MouseReading& at) {
    if (!on_) return false;
    const bool held = held_[LEFT] || held_[RIGHT] || held_[UP] || held_[DOWN];
    // With frames_held_ at 15 the speed is 0, at 16 it is 1, at 22 it is 2, and from 46 it stays
    // 6.
    const int speed =
        held && frames_held_ >= HOLD_FRAMES ? std::min(1 + (frames_held_ - HOLD_FRAMES) / STEP_FRAMES, TOP_SPEED) : 0;
    if (held) ++frames_held_;
    int moves[4];
    for (int d = 0; d < 4; ++d) {
        // The larger of the two, not the sum; opposite arrows then cancel out.
        moves[d] = std::max(taps_[d], held_[d] ? speed : 0);
        taps_[d] = 0;
    }
    const int dx = moves[RIGHT] - moves[LEFT];
    const int dy = moves[DOWN] - moves[UP];
    if (dx == 0 && dy == 0) return false;
    at.x = static_cast<uint16_t>(std::clamp(at.x + dx, 0, PICTURE_WIDTH - 1));
    at.y = static_cast<uint16_t>(std::clamp(at.y + dy, 0, PICTURE_HEIGHT - 1));
    return true;
}

}  // namespace window

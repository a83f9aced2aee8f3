#include "tools/window/keyboard_pointer.h"

#include <algorithm>

#include "tools/window/picture_fit.h"

namespace window {

void KeyboardPointer::toggle() {
    on_ = !on_;
    if (!on_) {
        for (bool& h : held_) h = false;
        frames_held_ = 0;
    }
}

void KeyboardPointer::arrow(Direction d, bool down) {
    if (!on_) return;
    const bool any_before = held_[LEFT] || held_[RIGHT] || held_[UP] || held_[DOWN];
    held_[d] = down;
    if (down && !any_before) frames_held_ = 0;
}

bool KeyboardPointer::step(MouseReading& at) {
    const int dx = (held_[RIGHT] ? 1 : 0) - (held_[LEFT] ? 1 : 0);
    const int dy = (held_[DOWN] ? 1 : 0) - (held_[UP] ? 1 : 0);
    if (!on_ || (!held_[LEFT] && !held_[RIGHT] && !held_[UP] && !held_[DOWN])) return false;
    const int speed = std::min(1 + frames_held_ / STEP_FRAMES, TOP_SPEED);
    ++frames_held_;
    at.x = static_cast<uint16_t>(std::clamp(at.x + dx * speed, 0, PICTURE_WIDTH - 1));
    at.y = static_cast<uint16_t>(std::clamp(at.y + dy * speed, 0, PICTURE_HEIGHT - 1));
    return dx != 0 || dy != 0;
}

}  // namespace window

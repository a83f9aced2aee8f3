/*
 * Keeps button changes that fall between two polls and reports them one per poll for each button.
 * MouseEdges gathers states into presses and releases until take hands them over and clears them;
 * MouseLatch::poll turns such an input into what a program sees.
 */
#include "host/mouse_latch.h"

void MouseEdges::set(const MouseReading& now, uint16_t pressed, uint16_t released) {
    const uint16_t buttons = now.buttons & MOUSE_BUTTONS;
    const uint16_t changed = static_cast<uint16_t>(buttons ^ now_.buttons);
    pressed_ = static_cast<uint16_t>(pressed_ | (changed & buttons) | (pressed & MOUSE_BUTTONS));
    released_ = static_cast<uint16_t>(released_ | (changed & ~buttons) | (released & MOUSE_BUTTONS));
    now_ = MouseReading{now.x, now.y, buttons};
}

MouseInput MouseEdges::take() {
    const MouseInput input{now_, pressed_, released_};
    pressed_ = 0;
    released_ = 0;
    return input;
}

uint16_t mouse_round_trips(const MouseReading& before, const MouseInput& since) {
    // Only a button equal at both ends can have made a round trip: up at both with a press seen,
    // or down at both with a release seen.
    const uint16_t same = static_cast<uint16_t>(~(before.buttons ^ since.now.buttons));
    const uint16_t left_and_back =
        static_cast<uint16_t>((~before.buttons & since.pressed) | (before.buttons & since.released));
    return static_cast<uint16_t>(same & left_and_back & MOUSE_BUTTONS);
}

namespace {
// A change being reported, then at most one click behind it.
constexpr uint8_t OWED_MAX = 3;
}  // namespace

MouseReading MouseLatch::poll(const MouseInput& input) {
    const uint16_t now = input.now.buttons & MOUSE_BUTTONS;
    const uint16_t trips = mouse_round_trips(MouseReading{0, 0, live_}, input);
    for (uint16_t i = 0; i < 2; ++i) {
        const uint16_t bit = static_cast<uint16_t>(1u << i);
        uint8_t owed = owed_[i];
        // A plain change adds one and a round trip two, so owed is odd exactly when shown_ differs
        // from the present state. A tap on an idle button owes 2: this poll shows it down, the
        // next one up.
        if (((live_ ^ now) & bit) != 0) owed = static_cast<uint8_t>(owed + 1);
        else if ((trips & bit) != 0) owed = static_cast<uint8_t>(owed + 2);
        while (owed > OWED_MAX) owed = static_cast<uint8_t>(owed - 2);  // a whole click dropped
        if (owed != 0) {
            shown_ = static_cast<uint16_t>(shown_ ^ bit);
            --owed;
        } else {
            shown_ = static_cast<uint16_t>((shown_ & ~bit) | (now & bit));
        }
        owed_[i] = owed;
    }
    // Set after the loop, which compares each button with the state at the previous poll.
    live_ = now;
    return MouseReading{input.now.x, input.now.y, shown_};
}

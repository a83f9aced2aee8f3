// The mouse as service 0x72 reports it. A program learns of a click only from the polls it makes,
// and a press and release that both fall between two polls (a tap, a touchpad's click, a script's
// two events at one frame) would leave no trace in either. So the host keeps them:
//
//   Each press and each release of a button is kept until a poll has reported it: a poll reports
//   the button's oldest change not yet reported, or its present state when there is none. So a
//   press and release between two polls read as down at the next poll and up at the one after.
//   Several clicks of one button between two polls count as one, and no more than one click waits
//   behind the change a poll reports, so a burst never leaves the program polls behind. The
//   position is always the mouse's present one.
//
// Freestanding, as the service core is: the same rule serves in the simulator and in HOST.COM.
#pragma once

#include <stdint.h>

struct MouseReading {
    uint16_t x;
    uint16_t y;
    uint16_t buttons;  // bit 0 left, bit 1 right
};

constexpr uint16_t MOUSE_BUTTONS = 3;

// What the machine saw of the mouse since it was last asked: the mouse now, and the buttons that
// went down and that went up in between (a button may be in both).
struct MouseInput {
    MouseReading now;
    uint16_t pressed;
    uint16_t released;
};

// Turns the mouse states a source goes through (a script's events, a window's, a recording's) into
// the state now and the presses and releases since the last take.
class MouseEdges {
public:
    // The mouse from now on; `pressed` and `released` name buttons that also went down or up in
    // between, unseen in the states (a driver's press and release counts).
    void set(const MouseReading& now, uint16_t pressed = 0, uint16_t released = 0);
    MouseInput take();
    const MouseReading& now() const { return now_; }
    template <typename Io>
    void visit_state(Io& io) {
        io.value(now_.x);
        io.value(now_.y);
        io.value(now_.buttons);
        io.value(pressed_);
        io.value(released_);
    }

private:
    MouseReading now_{0, 0, 0};
    uint16_t pressed_ = 0;
    uint16_t released_ = 0;
};

// The buttons that went down and came back up (or up and back down) between two states: such a
// round trip leaves the states equal, so a recording that keeps only states writes the state in
// between as well.
uint16_t mouse_round_trips(const MouseReading& before, const MouseInput& since);

class MouseLatch {
public:
    // What one poll of 0x72 reports, given what the machine saw since the poll before.
    MouseReading poll(const MouseInput& input);
    template <typename Io>
    void visit_state(Io& io) {
        io.value(shown_);
        io.value(live_);
        io.value(owed_[0]);
        io.value(owed_[1]);
    }

private:
    uint16_t shown_ = 0;  // the buttons as the last poll reported them
    uint16_t live_ = 0;   // as the machine last saw them
    uint8_t owed_[2] = {0, 0};  // each button's changes not reported yet; they alternate
};

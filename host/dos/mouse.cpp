// The mouse reading of service 0x72: the script's, or the mouse driver's (INT 33h).
#include "host/dos/child_input.h"

namespace {
MouseReading g_mouse;
bool g_mouse_driver;
bool g_mouse_sampled;  // the driver's reading is taken once a frame, not at each request
}  // namespace

void input_scripted_mouse(const MouseReading& reading) { g_mouse = reading; }

namespace {

struct MouseCall {
    uint16_t ax, bx, cx, dx;
};

// One call of the mouse driver; every register it may answer in is taken back.
MouseCall mouse_call(MouseCall in) {
    asm volatile("int $0x33" : "+a"(in.ax), "+b"(in.bx), "+c"(in.cx), "+d"(in.dx) : : "memory", "cc");
    return in;
}

}  // namespace

// The driver reports x in 0..639 in the 320-pixel mode; its range is set to the screen's.
bool mouse_driver_reset() {
    g_mouse_driver = mouse_call(MouseCall{0, 0, 0, 0}).ax == 0xFFFF;
    if (!g_mouse_driver) return false;
    mouse_call(MouseCall{7, 0, 0, 639});
    mouse_call(MouseCall{8, 0, 0, 199});
    return true;
}

namespace {

MouseReading driver_reading() {
    const MouseCall m = mouse_call(MouseCall{3, 0, 0, 0});
    return MouseReading{static_cast<uint16_t>(m.cx >> 1), m.dx, static_cast<uint16_t>(m.bx & 3)};
}

}  // namespace

MouseReading input_mouse() {
    if (input_script_loaded() || !g_mouse_driver || g_mouse_sampled) return g_mouse;
    return driver_reading();
}

// A click shorter than a frame would fall between two samples: a button pressed since the last
// one (the driver's press count) is down in this one, and up in the next if it is up by then.
void input_mouse_sample() {
    if (input_script_loaded() || !g_mouse_driver) return;
    g_mouse_sampled = true;
    MouseReading m = driver_reading();
    for (uint16_t button = 0; button < 2; ++button)
        if (mouse_call(MouseCall{5, button, 0, 0}).bx != 0) m.buttons = static_cast<uint16_t>(m.buttons | (1u << button));
    g_mouse = m;
}

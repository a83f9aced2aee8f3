// The mouse as HOST.COM sees it, handed to the service core's latch (mouse_latch.h): the script's
// events, or the mouse driver's (INT 33h) state with its counts of presses and releases, so a
// click between two polls of 0x72 reaches the child.
#include "host/dos/child_input.h"

namespace {
MouseEdges g_for_core;       // what the next poll of 0x72 takes
MouseEdges g_for_recording;  // what the recording's next note takes
bool g_mouse_driver;
bool g_mouse_sampled;  // the driver is read once a frame, not at each request

void mouse_seen(const MouseReading& now, uint16_t pressed, uint16_t released) {
    g_for_core.set(now, pressed, released);
    g_for_recording.set(now, pressed, released);
}

struct MouseCall {
    uint16_t ax, bx, cx, dx;
};

// One call of the mouse driver; every register it may answer in is taken back.
MouseCall mouse_call(MouseCall in) {
    asm volatile("int $0x33" : "+a"(in.ax), "+b"(in.bx), "+c"(in.cx), "+d"(in.dx) : : "memory", "cc");
    return in;
}

// The counts first (functions 5 and 6, each cleared by the call), then the state: a press that
// comes in between is then seen in the state now and counted again by the next look, which the
// latch takes for the press it already has. The other way round it would read as a second click.
void driver_seen() {
    uint16_t pressed = 0, released = 0;
    for (uint16_t button = 0; button < 2; ++button) {
        if (mouse_call(MouseCall{5, button, 0, 0}).bx != 0) pressed = static_cast<uint16_t>(pressed | (1u << button));
        if (mouse_call(MouseCall{6, button, 0, 0}).bx != 0) released = static_cast<uint16_t>(released | (1u << button));
    }
    const MouseCall m = mouse_call(MouseCall{3, 0, 0, 0});
    mouse_seen(MouseReading{static_cast<uint16_t>(m.cx >> 1), m.dx, static_cast<uint16_t>(m.bx & MOUSE_BUTTONS)},
               pressed, released);
}

}  // namespace

void input_scripted_mouse(const MouseReading& reading) { mouse_seen(reading, 0, 0); }

// The driver reports x in 0..639 in the 320-pixel mode; its range is set to the screen's. The
// reset also clears its counts.
bool mouse_driver_reset() {
    g_mouse_driver = mouse_call(MouseCall{0, 0, 0, 0}).ax == 0xFFFF;
    if (!g_mouse_driver) return false;
    mouse_call(MouseCall{7, 0, 0, 639});
    mouse_call(MouseCall{8, 0, 0, 199});
    return true;
}

MouseInput input_mouse() {
    if (!input_script_loaded() && g_mouse_driver && !g_mouse_sampled) driver_seen();
    return g_for_core.take();
}

MouseInput input_mouse_for_recording() { return g_for_recording.take(); }

void input_mouse_sample() {
    if (input_script_loaded() || !g_mouse_driver) return;
    g_mouse_sampled = true;
    driver_seen();
}

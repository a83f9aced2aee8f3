// The keyboard and mouse as the child sees them: the KeyTable (one byte per scan code, non-zero
// while the key is held) and the mouse reading of service 0x72. In a scripted run both follow the
// input events (input_events.cpp); otherwise the keyboard interrupt (keyboard.cpp) and the mouse
// driver (mouse.cpp) drive them.
#pragma once

#include <stdint.h>

#include "host/host_core.h"

extern uint8_t host_key_table[128];
// One bit per scan code whose KeyTable byte was written since the recording last looked, so the
// retrace's interrupt visits only those (a scan of all 128 would outlast the retrace at a PC's
// speed, and the child would never see one).
extern volatile uint8_t host_key_touched[128 / 8];
inline void host_key_set(uint8_t code, uint8_t held) {
    host_key_table[code] = held;
    host_key_touched[code >> 3] = static_cast<uint8_t>(host_key_touched[code >> 3] | (1u << (code & 7)));
}

// Loads the event file (see host_options.h) into memory of its own. Null on success.
const char* input_script_load(const char* name);
void input_script_release();
bool input_script_loaded();
// Where the events lie in memory (linear addresses, end exclusive), so that no request writes there.
void input_script_memory(uint32_t& start, uint32_t& end);
// Puts every event up to and including `frame` in force.
void input_script_apply_until(uint32_t frame);

// The interactive sources: INT 9 for the KeyTable (given back with the other vectors,
// machine_restore.h), INT 33h for the mouse.
void keyboard_hook();
bool mouse_driver_reset();

// What the service core's next poll of 0x72 takes: the mouse now, and the presses and releases
// since the last poll.
MouseInput input_mouse();
// The same since the recording last looked.
MouseInput input_mouse_for_recording();
// Reads the driver: from now on it is read only here, once a frame (a recorded run).
void input_mouse_sample();
// From now on the keyboard interrupt's changes wait for keyboard_apply_changes (a recorded run:
// a person's keys reach the child at a retrace, as a script's do).
void keyboard_hold_changes();
// At each retrace: the changes held for it, or else the releases of taps that have now been down
// for a frame.
void keyboard_apply_changes();
// The mouse state the script has put in force.
void input_scripted_mouse(const MouseReading& reading);

// The frame clock's ticks (frame_clock_ticks): FRAME_CLOCK_TICKS_PER_FRAME a frame, evenly spaced
// half a spacing off the frame's retrace start, counted so that none is lost when interrupts held
// one back. The frame clock calls these from its interrupt.
#pragma once

#include <stdint.h>

// A retrace was counted at `edge`: what the last frame did not give yet goes out with the next tick.
void frame_ticks_new_frame(uint32_t edge);
// Gives the hook the ticks whose time has come by `t`.
void frame_ticks_give(uint32_t t);
// The time of the frame's next tick; false when there is none (no hook, or all given).
bool frame_ticks_next(uint32_t& at);

// The frame number of the run: the vertical retraces that have begun since the child started.
//
// The timer (PIT channel 0, one shot at a time) is set to fire a little before each retrace is due;
// its interrupt then watches Input Status 1 for the retrace to begin and counts it at that edge.
// Until the interrupt returns the child cannot run, so it never sees a retrace that is not counted
// yet: an event of frame F is in force from the F-th retrace start on, as in the simulator. Each
// count re-aims the timer from the edge itself, so the timer's period never drifts from the
// display's. An interrupt held back past the retrace (interrupts off) counts it late, without
// waiting for the next one. On the way the BIOS still gets its 18.2 Hz tick.
//
// On request the clock also gives ticks, FRAME_CLOCK_TICKS_PER_FRAME a frame, evenly spaced
// through the frame half a spacing off its retrace start, each from an interrupt of its own aimed
// from the same edge, so they never drift from the frames either. None comes from the retrace's
// own interrupt: the child must still find the retrace on when that interrupt returns, and the
// last tick of a frame leaves room before the next retrace's interrupt.
#pragma once

#include <stdint.h>

#include "host/dos/interrupts.h"

struct FrameClockHooks {
    // At the start of each counted retrace, with the far address of the interrupted code's saved
    // registers (read_interrupt_frame).
    void (*retrace)(uint32_t frame, FarPtr interrupted);
    // When the active display of that frame begins; only if set.
    void (*display_start)(uint32_t frame);
};

void frame_clock_start(const FrameClockHooks& hooks);

constexpr uint16_t FRAME_CLOCK_TICKS_PER_FRAME = 8;
// From the next retrace on, `hook` gets at each tick how many ticks have come due since its last
// call (more than 1 only after interrupts were held off). Null: no more ticks.
void frame_clock_ticks(void (*hook)(uint16_t ticks));
void frame_clock_stop();

// Waits for the start of an active display and counts from 0 again from there: the simulated PC's
// time also begins at the top of the visible area.
void frame_clock_restart();

uint32_t frame_clock_frame();
// The CRTC start address as it stood when the current frame's retrace began: the page shown.
uint16_t frame_clock_shown_start();

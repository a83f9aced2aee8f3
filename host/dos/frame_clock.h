// The frame number of the run: the vertical retraces that have begun since the child started.
//
// The timer (PIT channel 0, one shot at a time) is set to fire a little before each retrace is due;
// its interrupt then watches Input Status 1 for the retrace to begin and counts it at that edge.
// Until the interrupt returns the child cannot run, so it never sees a retrace that is not counted
// yet: an event of frame F is in force from the F-th retrace start on, as in the simulator. Each
// count re-aims the timer from the edge itself, so the timer's period never drifts from the
// display's.
//
// What that guarantee needs, and what holds it:
// - The interrupt must come before the edge: nothing may keep interrupts off across the lead
//   (LEAD_TICKS, a quarter of a millisecond) before a retrace. The children turn them off only for
//   a DAC load right after a retrace has begun; the host's own handlers are short. An interrupt
//   held back past the edge counts the retrace late, and every one that passed meanwhile, without
//   waiting for the next one.
// - The child must still find the retrace on (2 lines, 64 us) when the interrupt returns: the
//   retrace's interrupt counts and returns and does nothing else. The BIOS's 18.2 Hz tick is
//   chained from an interrupt of its own in the middle of a frame, and page dumps run after the
//   interrupt has returned (interrupts.h, the deferred work), so neither a slow BIOS handler, a
//   resident program on INT 1Ch nor DOS's disk work can come between an edge and the child.
// - Every interrupt but the BIOS's is acknowledged at the PIC first, so no other device waits
//   behind the clock's busy waits.
//
// The clock's parts: the PIT as a one-shot alarm on absolute time (pit_one_shot.h), the ticks
// (frame_clock_ticks.h), and the retraces and the order of a frame's interrupts (frame_clock.cpp).
//
// On request the clock also gives ticks, FRAME_CLOCK_TICKS_PER_FRAME a frame, evenly spaced
// through the frame half a spacing off its retrace start, each from an interrupt of its own aimed
// from the same edge, so they never drift from the frames either. None comes from the retrace's
// own interrupt, and the last tick of a frame leaves room before the next retrace's interrupt.
#pragma once

#include <stdint.h>

#include "host/dos/interrupts.h"

struct FrameClockHooks {
    // At the start of each counted retrace, with the far address of the interrupted code's saved
    // registers (read_interrupt_frame).
    void (*retrace)(uint32_t frame, FarPtr interrupted);
    // When the active display of that frame begins, from inside the interrupt (see
    // defer_until_return for what may not run there); only if set.
    void (*display_start)(uint32_t frame, FarPtr interrupted);
};

void frame_clock_start(const FrameClockHooks& hooks);

// A frame of the 70 Hz mode in PIT ticks (1.193182 MHz): 449 lines of 37.9 ticks.
constexpr uint32_t FRAME_CLOCK_PERIOD = 17024;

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

// PIT channel 0 as a clock of absolute time and a one-shot alarm: times are in PIT ticks
// (1.193182 MHz) since an arbitrary start, kept in 32 bits that wrap; the counter of a one-shot run
// keeps counting down past 0 (from 0xFFFF on), so the time since the arming follows from the
// counter alone, once it is known whether the run has ended (`fired`).
#pragma once

#include <stdint.h>

// A long run started now, the clock reading as its counter: for finding a first edge to aim from.
void pit_start_clock();
uint32_t pit_now(bool fired = true);
// The next interrupt at absolute time `target`, or as soon as may be if that has passed.
void pit_arm(uint32_t target, bool fired = true);

inline int32_t pit_since(uint32_t t, uint32_t reference) { return static_cast<int32_t>(t - reference); }

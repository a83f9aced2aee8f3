// Frame pacing as the program sees it: how long page_flip_in_display, retrace_wait and frames_wait
// take, measured on a clock the caller gives in ticks of the PC's timer (1193182 Hz). FLIPPROB.COM
// reads the timer itself; the test gives the simulator's raster clock in the same unit.
#pragma once

#include <stdint.h>

constexpr uint16_t PACING_PROBE_FLIPS = 210;  // three seconds at 70 Hz
constexpr uint16_t PACING_PROBE_WAITS = 5;
// The counts frames_wait gets: the title menu's 7 and 8, the fades' 2, and 1.
constexpr uint16_t pacing_probe_wait_counts[PACING_PROBE_WAITS] = {1, 2, 7, 8, 1};

// Ticks; differences are taken modulo 2^32, so the clock may wrap.
using PacingClock = uint32_t (*)();

// Little-endian, as FLIPPROB.COM writes it to FLIP.BIN.
struct PacingReadings {
    uint32_t flips;         // page_flip_in_display calls timed, each called where the last one returned
    uint32_t flip_ticks;    // their time together
    uint32_t retrace_wait_ticks;   // retrace_wait called at the start of a retrace
    uint32_t display_wait_ticks;   // retrace_wait called at the top of the active display
    uint32_t frames_wait_ticks[PACING_PROBE_WAITS];  // frames_wait(n) at the start of a retrace
};

// Expects the display set up by video_enter.
void pacing_probe_run(PacingClock now, PacingReadings& r);

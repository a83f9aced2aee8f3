#include "tests/dos/programs/pacing_probe.h"

#include "display/pacing.h"
#include "display/pages.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

namespace {


uint32_t timed_retrace_wait(PacingClock now) {
    const uint32_t start = now();
    retrace_wait();
    return now() - start;
}

}  // namespace

void pacing_probe_run(PacingClock now, PacingReadings& r) {
    // The first flip only brings us to the start of a retrace; the timed ones run from there.
    page_flip_in_display();
    const uint32_t start = now();
    for (uint16_t i = 0; i < PACING_PROBE_FLIPS; ++i) page_flip_in_display();
    r.flip_ticks = now() - start;
    r.flips = PACING_PROBE_FLIPS;

    // Called where a retrace has just begun, retrace_wait skips that one.
    r.retrace_wait_ticks = timed_retrace_wait(now);

    // From the top of the display the next retrace is less than a frame away.
    while ((port_in8(INPUT_STATUS_1) & (STATUS_DISPLAY_DISABLED | STATUS_RETRACE)) != 0) {
    }
    r.display_wait_ticks = timed_retrace_wait(now);

    for (uint16_t i = 0; i < PACING_PROBE_WAITS; ++i) {
        retrace_wait();
        const uint32_t t = now();
        frames_wait(pacing_probe_wait_counts[i]);
        r.frames_wait_ticks[i] = now() - t;
    }
}

/*
 * Schedules a frame's ticks against its retrace start and carries late ones over. A tick counts as
 * done once its time has passed, is owed until the hook is called, and several owed ticks go out
 * in one call. The state is shared with the timer interrupt, so the hook is swapped with
 * interrupts held.
 */
#include "host/dos/frame_clock_ticks.h"

#include "host/dos/frame_clock.h"
#include "host/dos/pit_one_shot.h"
#include "platform/dos/interrupt_guard.h"

namespace {

constexpr uint32_t TICK_SPACING = FRAME_CLOCK_PERIOD / FRAME_CLOCK_TICKS_PER_FRAME;
static_assert(TICK_SPACING * FRAME_CLOCK_TICKS_PER_FRAME == FRAME_CLOCK_PERIOD);

struct Ticks {
    void (*hook)(uint16_t);
    uint32_t edge;   // the current frame's retrace start
    uint16_t done;   // of the current frame
    uint16_t owed;   // due and not yet given to the hook
};

Ticks g_ticks;

// With a spacing of 2128, tick 0 falls 1064 after the edge and tick 7 at 15960.
uint32_t tick_time(uint16_t tick) { return g_ticks.edge + tick * TICK_SPACING + TICK_SPACING / 2; }

}  // namespace

void frame_ticks_new_frame(uint32_t edge) {
    g_ticks.edge = edge;
    if (!g_ticks.hook) return;
    // With 6 of 8 done, the 2 left over become owed.
    g_ticks.owed = static_cast<uint16_t>(g_ticks.owed + FRAME_CLOCK_TICKS_PER_FRAME - g_ticks.done);
    g_ticks.done = 0;
}

void frame_ticks_give(uint32_t t) {
    if (!g_ticks.hook) return;
    while (g_ticks.done < FRAME_CLOCK_TICKS_PER_FRAME && pit_since(t, tick_time(g_ticks.done)) >= 0) {
        ++g_ticks.done;
        ++g_ticks.owed;
    }
    if (g_ticks.owed == 0) return;
    const uint16_t ticks = g_ticks.owed;
    g_ticks.owed = 0;
    g_ticks.hook(ticks);
}

bool frame_ticks_next(uint32_t& at) {
    if (!g_ticks.hook || g_ticks.done >= FRAME_CLOCK_TICKS_PER_FRAME) return false;
    at = tick_time(g_ticks.done);
    return true;
}

void frame_clock_ticks(void (*hook)(uint16_t ticks)) {
    InterruptsHeld held;
    g_ticks.hook = hook;
    g_ticks.done = FRAME_CLOCK_TICKS_PER_FRAME;  // none more in this frame
    g_ticks.owed = 0;
}

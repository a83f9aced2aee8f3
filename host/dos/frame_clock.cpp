#include "host/dos/frame_clock.h"

#include "host/dos/frame_clock_ticks.h"
#include "host/dos/pit_one_shot.h"
#include "platform/dos/dos_api.h"
#include "platform/dos/interrupt_guard.h"
#include "platform/vga_ports.h"

namespace {

constexpr uint16_t PIC_COMMAND = 0x20;
constexpr uint8_t TIMER_VECTOR = 0x08;

// Times in PIT ticks, as the 70 Hz mode runs them.
constexpr uint32_t FRAME_TICKS = FRAME_CLOCK_PERIOD;
constexpr uint32_t RETRACE_TICKS = 76;       // the 2 lines of the retrace
constexpr uint32_t DISPLAY_TICKS = 1403;     // from the retrace start to the top of the display
constexpr uint32_t LEAD_TICKS = 300;         // how early the timer fires before an edge
constexpr uint32_t SLACK_TICKS = 120;        // beyond this past an edge, it has been missed
constexpr uint32_t BIOS_TICK = 65536;        // the period the BIOS expects

// The BIOS's tick goes out in the middle of a frame and never later than three quarters into it,
// so that a slow BIOS handler, or a resident program on INT 1Ch behind it, has a quarter of a
// frame before the next retrace's interrupt is due.
constexpr uint32_t BIOS_PHASE_TICKS = FRAME_TICKS / 2;
constexpr uint32_t BIOS_LATEST_TICKS = FRAME_TICKS * 3 / 4;

enum class Phase : uint8_t { Retrace, DisplayStart, Tick, BiosTick };

struct ClockState {
    FrameClockHooks hooks;
    volatile uint32_t retraces;  // counted since the clock started
    volatile uint32_t base;      // retraces before the current child started
    volatile uint16_t shown_start;
    uint32_t edge;               // absolute time of the last counted retrace start
    uint32_t bios_due;
    Phase phase;
    bool display_due;            // the display start of the current frame is still to come
    bool running;
};

ClockState g_clock;

uint16_t crtc_start_address() {
    const uint8_t index = port_in8(CRTC_INDEX);
    port_out8(CRTC_INDEX, CRTC_START_HIGH);
    const uint8_t high = port_in8(CRTC_DATA);
    port_out8(CRTC_INDEX, CRTC_START_LOW);
    const uint8_t low = port_in8(CRTC_DATA);
    port_out8(CRTC_INDEX, index);
    return static_cast<uint16_t>(high << 8 | low);
}

void count_retrace(uint32_t edge_time, FarPtr interrupted) {
    g_clock.edge = edge_time;
    g_clock.shown_start = crtc_start_address();
    g_clock.retraces = g_clock.retraces + 1;
    frame_ticks_new_frame(edge_time);
    if (g_clock.hooks.retrace) g_clock.hooks.retrace(g_clock.retraces - g_clock.base, interrupted);
}

// Waits for the next retrace start by watching the status port alone.
void await_status_edge() {
    while (port_in8(INPUT_STATUS_1) & STATUS_RETRACE) {
    }
    while (!(port_in8(INPUT_STATUS_1) & STATUS_RETRACE)) {
    }
}

// Waits for the retrace that is due at `expected`. Returns when it has been counted (or, when the
// interrupt came too late to see it, all the retraces that passed meanwhile).
void await_retrace(FarPtr interrupted) {
    uint32_t expected = g_clock.edge + FRAME_TICKS;
    bool first = true;
    for (;;) {
        const uint32_t t = pit_now();
        const uint8_t status = port_in8(INPUT_STATUS_1);
        const int32_t late = pit_since(t, expected);
        if (status & STATUS_RETRACE) {
            // Seen at its first sample, the retrace began up to its length ago: trust the schedule
            // within that window.
            uint32_t edge = t;
            if (first) edge = late < 0 ? t : late > static_cast<int32_t>(RETRACE_TICKS) ? t - RETRACE_TICKS : expected;
            count_retrace(edge, interrupted);
            return;
        }
        if (late > static_cast<int32_t>(RETRACE_TICKS + SLACK_TICKS)) {
            // Missed while interrupts were off: count every retrace that passed, on schedule.
            do {
                count_retrace(expected, interrupted);
                expected += FRAME_TICKS;
            } while (pit_since(t, expected) > static_cast<int32_t>(RETRACE_TICKS + SLACK_TICKS));
            return;
        }
        first = false;
    }
}

void await_display_start(FarPtr interrupted) {
    const uint32_t expected = g_clock.edge + DISPLAY_TICKS;
    for (;;) {
        const uint32_t t = pit_now();
        if ((port_in8(INPUT_STATUS_1) & (STATUS_RETRACE | STATUS_DISPLAY_DISABLED)) == 0) break;
        if (pit_since(t, expected) > static_cast<int32_t>(SLACK_TICKS)) break;
    }
    g_clock.hooks.display_start(g_clock.retraces - g_clock.base, interrupted);
}

// The next event: the earliest of the display start if wanted, the next tick if wanted, the
// BIOS's tick when one is due and the frame has room for it, and the next retrace.
void arm_next() {
    const uint32_t lead = g_clock.edge + FRAME_TICKS - LEAD_TICKS;
    Phase phase = Phase::Retrace;
    uint32_t at = lead;
    const auto consider = [&phase, &at](Phase p, uint32_t t) {
        if (pit_since(t, at) < 0) {
            phase = p;
            at = t;
        }
    };
    if (g_clock.display_due) consider(Phase::DisplayStart, g_clock.edge + DISPLAY_TICKS - LEAD_TICKS / 2);
    if (uint32_t tick_at; frame_ticks_next(tick_at)) consider(Phase::Tick, tick_at);
    const uint32_t bios_earliest = g_clock.edge + BIOS_PHASE_TICKS;
    const uint32_t bios_at = pit_since(g_clock.bios_due, bios_earliest) > 0 ? g_clock.bios_due : bios_earliest;
    const uint32_t bios_latest = g_clock.edge + BIOS_LATEST_TICKS;
    if (pit_since(bios_at, bios_latest) <= 0 && pit_since(pit_now(), bios_latest) < 0) consider(Phase::BiosTick, bios_at);
    g_clock.phase = phase;
    pit_arm(at);
}

}  // namespace

extern "C" void host_timer_service(uint16_t frame_seg, uint16_t frame_off) {
    const FarPtr interrupted{frame_seg, frame_off};
    pit_fired();  // only the clock's own runs interrupt
    // A tick held back (interrupts off) into the lead of the next retrace gives way to it; what
    // it would have given goes out with the next tick, and the BIOS gets its tick a frame later.
    if ((g_clock.phase == Phase::Tick || g_clock.phase == Phase::BiosTick) &&
        pit_since(pit_now(), g_clock.edge + FRAME_TICKS - LEAD_TICKS) >= 0)
        g_clock.phase = Phase::Retrace;
    // The BIOS's handler acknowledges its own interrupt; every other one is acknowledged first,
    // so nothing below holds the PIC up.
    const bool bios = g_clock.phase == Phase::BiosTick;
    host_timer_chain = bios ? 1 : 0;
    if (!bios) port_out8(PIC_COMMAND, 0x20);
    switch (g_clock.phase) {
    case Phase::Retrace:
        await_retrace(interrupted);
        g_clock.display_due = g_clock.hooks.display_start != nullptr;
        break;
    case Phase::DisplayStart:
        await_display_start(interrupted);
        g_clock.display_due = false;
        frame_ticks_give(pit_now());  // what came due meanwhile
        break;
    case Phase::Tick: frame_ticks_give(pit_now()); break;
    case Phase::BiosTick: g_clock.bios_due += BIOS_TICK; break;
    }
    arm_next();
}

void frame_clock_start(const FrameClockHooks& hooks) {
    InterruptsHeld held;
    g_clock.hooks = hooks;
    g_clock.retraces = 0;
    g_clock.base = 0;
    // Whether the counter runs on past 0, seen a whole frame (two retrace starts) after a run
    // that ends at once; then a first edge to aim from, found by watching the status port.
    pit_check_begin();
    await_status_edge();
    await_status_edge();
    pit_check_end();
    pit_start_clock();
    await_status_edge();
    g_clock.edge = pit_now();
    g_clock.shown_start = crtc_start_address();
    g_clock.bios_due = g_clock.edge + BIOS_TICK;
    g_clock.phase = Phase::Retrace;
    g_clock.display_due = false;
    frame_clock_ticks(nullptr);
    const FarPtr previous = dos::get_vector(TIMER_VECTOR);
    host_timer_previous = dos::DosFarPtr{previous.off, previous.seg};
    dos::set_vector(TIMER_VECTOR, host_code_address(&host_timer_entry));
    pit_arm(g_clock.edge + FRAME_TICKS - LEAD_TICKS);
    g_clock.running = true;
}

void frame_clock_stop() {
    if (!g_clock.running) return;
    InterruptsHeld held;
    pit_restore_bios_mode();
    dos::set_vector(TIMER_VECTOR, FarPtr{host_timer_previous.seg, host_timer_previous.off});
    g_clock.running = false;
}

void frame_clock_restart() {
    const uint32_t seen = g_clock.retraces;
    while (g_clock.retraces == seen) {
    }
    while (port_in8(INPUT_STATUS_1) & (STATUS_RETRACE | STATUS_DISPLAY_DISABLED)) {
    }
    InterruptsHeld held;
    g_clock.base = g_clock.retraces;
}

uint32_t frame_clock_frame() { return g_clock.retraces - g_clock.base; }
uint16_t frame_clock_shown_start() { return g_clock.shown_start; }

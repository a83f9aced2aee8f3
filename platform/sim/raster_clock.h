// Virtual time of the simulated PC, counted in dots of the 25.175 MHz pixel clock of the 70 Hz
// 256-colour mode: 800 dots a line, 449 lines a frame, 400 of them visible. Time moves only when the
// program polls Input Status 1 (to the next change of its bits, or in a long wait to the next change
// of the retrace bit: Machine::read_status), when an access cost is set, or when the machine skips
// an idle wait; so every run is deterministic and busy waits cost no host time.
//
// Time never goes backwards: a move to an earlier time is refused, and sums that would pass the
// largest time the counter holds stop there instead of wrapping. That last instant is the end of
// time, where no retrace begins any more, so a run asked to wait beyond it ends at its frame limit
// or stalls; it never runs on from an earlier time.
#pragma once

#include <stdint.h>

#include <functional>

#include "platform/sim/state_io.h"

namespace sim {

struct RasterTiming {
    static constexpr uint32_t DOTS_PER_LINE = 800;
    static constexpr uint32_t ACTIVE_DOTS = 640;
    static constexpr uint32_t LINES_PER_FRAME = 449;
    static constexpr uint32_t ACTIVE_LINES = 400;
    static constexpr uint32_t RETRACE_START_LINE = 412;
    static constexpr uint32_t RETRACE_END_LINE = 414;
    static constexpr uint64_t DOTS_PER_FRAME = uint64_t{DOTS_PER_LINE} * LINES_PER_FRAME;
    static constexpr double DOT_RATE_HZ = 25175000.0;
    static constexpr double FRAME_RATE_HZ = DOT_RATE_HZ / DOTS_PER_FRAME;  // about 70.09
};

// Input Status 1 bits.
constexpr uint8_t STATUS_DISPLAY_DISABLED = 0x01;  // horizontal or vertical blanking
constexpr uint8_t STATUS_VERTICAL_RETRACE = 0x08;

class RasterClock {
public:
    enum class Event { RetraceStart, ActiveDisplayStart };
    using Listener = std::function<void(Event, uint64_t frame)>;

    // Time zero is the top of the visible area; the first retrace begins 412 lines later.
    uint64_t now() const { return now_; }
    uint64_t retraces_begun() const { return retraces_; }
    double seconds() const { return static_cast<double>(now_) / RasterTiming::DOT_RATE_HZ; }

    static constexpr uint64_t END_OF_TIME = UINT64_MAX;

    uint8_t status() const { return status_at(now_); }
    static uint8_t status_at(uint64_t t);
    static uint64_t next_status_change(uint64_t t);
    // The next change of the vertical retrace bit after t: the end of the retrace under way, or
    // the start of the next one.
    static uint64_t next_retrace_change(uint64_t t);
    // When retrace number `frame` (1-based) begins; END_OF_TIME for one that never does.
    static uint64_t retrace_start_time(uint64_t frame);

    // Moves time on to t, firing every retrace start and display start in (now, t] in order.
    // Throws MachineFault for a t before now.
    void advance_to(uint64_t t) {
        if (t < next_event_ && t >= now_) {
            now_ = t;
            return;
        }
        advance_through_events(t);
    }
    void advance_by(uint64_t dots) { advance_to(dots > END_OF_TIME - now_ ? END_OF_TIME : now_ + dots); }
    void advance_to_next_status_change() { advance_to(next_status_change(now_)); }

    void set_listener(Listener l) { listener_ = std::move(l); }

    // Where the beam is and which events come next.
    void visit_state(StateIo& io) {
        io.value(now_);
        io.value(retraces_);
        io.value(next_retrace_);
        io.value(next_display_);
        io.value(next_event_);
    }

private:
    void advance_through_events(uint64_t t);
    void find_next_event();

    uint64_t now_ = 0;
    uint64_t retraces_ = 0;
    uint64_t next_retrace_ = retrace_start_time(1);
    uint64_t next_display_ = RasterTiming::DOTS_PER_FRAME;
    uint64_t next_event_ = next_retrace_;  // the earlier of the two
    Listener listener_;
};

}  // namespace sim

/*
 * Works out the beam's state and its coming changes from a dot count by division, so those
 * functions need no stored state. The clock itself keeps the next retrace and the next frame top,
 * and a move past them stops at each in time order to tell the listener.
 */
#include "platform/sim/raster_clock.h"

#include <cstdio>

#include "platform/sim/fault.h"

namespace sim {

namespace {
using T = RasterTiming;
// With 412 lines of 800 dots before it, the retrace begins at dot 329600 of a frame; it ends at
// 331200.
constexpr uint64_t RETRACE_OFFSET = uint64_t{T::RETRACE_START_LINE} * T::DOTS_PER_LINE;
constexpr uint64_t RETRACE_END_OFFSET = uint64_t{T::RETRACE_END_LINE} * T::DOTS_PER_LINE;
constexpr uint64_t END = RasterClock::END_OF_TIME;

// base + offset, stopping at the end of time.
uint64_t saturated(uint64_t base, uint64_t offset) { return offset > END - base ? END : base + offset; }
}  // namespace

uint8_t RasterClock::status_at(uint64_t t) {
    const uint64_t in_frame = t % T::DOTS_PER_FRAME;
    const uint32_t line = static_cast<uint32_t>(in_frame / T::DOTS_PER_LINE);
    const uint32_t dot = static_cast<uint32_t>(in_frame % T::DOTS_PER_LINE);
    uint8_t s = 0;
    if (line >= T::ACTIVE_LINES || dot >= T::ACTIVE_DOTS) s |= STATUS_DISPLAY_DISABLED;
    if (line >= T::RETRACE_START_LINE && line < T::RETRACE_END_LINE) s |= STATUS_VERTICAL_RETRACE;
    return s;
}

uint64_t RasterClock::next_status_change(uint64_t t) {
    const uint64_t frame_base = t - t % T::DOTS_PER_FRAME;
    const uint64_t in_frame = t - frame_base;
    const uint32_t line = static_cast<uint32_t>(in_frame / T::DOTS_PER_LINE);
    const uint32_t dot = static_cast<uint32_t>(in_frame % T::DOTS_PER_LINE);
    const uint64_t line_base = frame_base + uint64_t{line} * T::DOTS_PER_LINE;
    if (line < T::ACTIVE_LINES) {
        if (dot < T::ACTIVE_DOTS) return line_base + T::ACTIVE_DOTS;  // horizontal blanking begins
        if (line + 1 < T::ACTIVE_LINES) return line_base + T::DOTS_PER_LINE;  // next line's display
        return frame_base + RETRACE_OFFSET;  // through the bottom border into the retrace
    }
    if (line < T::RETRACE_END_LINE) return next_retrace_change(t);
    return saturated(frame_base, T::DOTS_PER_FRAME);  // top of the next frame's visible area
}

uint64_t RasterClock::next_retrace_change(uint64_t t) {
    const uint64_t frame_base = t - t % T::DOTS_PER_FRAME;
    const uint64_t in_frame = t - frame_base;
    if (in_frame < RETRACE_OFFSET) return saturated(frame_base, RETRACE_OFFSET);
    if (in_frame < RETRACE_END_OFFSET) return saturated(frame_base, RETRACE_END_OFFSET);
    return saturated(frame_base, T::DOTS_PER_FRAME + RETRACE_OFFSET);
}

uint64_t RasterClock::retrace_start_time(uint64_t frame) {
    if (frame == 0) return 0;
    // Dividing the room left keeps the test itself from overflowing; past this limit the product
    // below could wrap.
    if (frame - 1 > (END - RETRACE_OFFSET) / T::DOTS_PER_FRAME) return END;
    return (frame - 1) * T::DOTS_PER_FRAME + RETRACE_OFFSET;
}

void RasterClock::find_next_event() {
    next_retrace_ = retrace_start_time(retraces_ + 1);
    // Rounding down and adding a whole frame gives the following top, even when now is itself
    // exactly a top.
    next_display_ = saturated(now_ - now_ % T::DOTS_PER_FRAME, T::DOTS_PER_FRAME);
    next_event_ = next_retrace_ < next_display_ ? next_retrace_ : next_display_;
}

void RasterClock::advance_through_events(uint64_t t) {
    if (t < now_) {
        char text[112];
        std::snprintf(text, sizeof text, "virtual time would go back from dot %llu to dot %llu",
                      static_cast<unsigned long long>(now_), static_cast<unsigned long long>(t));
        throw MachineFault(text, 0);
    }
    // Nothing happens at the end of time itself, so a wait that reaches it cannot fire forever.
    while (next_event_ <= t && next_event_ != END) {
        now_ = next_event_;
        const bool retrace = next_event_ == next_retrace_;
        if (retrace) ++retraces_;
        // Must come after the new time and count, which it reads, and before the listener, so that
        // a callback finds the clock settled at the event.
        find_next_event();
        if (!listener_) continue;
        listener_(retrace ? Event::RetraceStart : Event::ActiveDisplayStart, retraces_);
    }
    now_ = t;
}

}  // namespace sim

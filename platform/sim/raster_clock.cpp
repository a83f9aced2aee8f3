#include "platform/sim/raster_clock.h"

namespace sim {

namespace {
using T = RasterTiming;
constexpr uint64_t RETRACE_OFFSET = uint64_t{T::RETRACE_START_LINE} * T::DOTS_PER_LINE;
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
    if (line < T::RETRACE_START_LINE) return frame_base + RETRACE_OFFSET;
    if (line < T::RETRACE_END_LINE) return frame_base + uint64_t{T::RETRACE_END_LINE} * T::DOTS_PER_LINE;
    return frame_base + T::DOTS_PER_FRAME;  // top of the next frame's visible area
}

uint64_t RasterClock::retrace_start_time(uint64_t frame) {
    return (frame - 1) * T::DOTS_PER_FRAME + RETRACE_OFFSET;
}

void RasterClock::advance_to(uint64_t t) {
    // Fire every retrace start and display start in (now_, t], in order.
    while (true) {
        const uint64_t next_retrace = retrace_start_time(retraces_ + 1);
        const uint64_t next_display = (now_ / T::DOTS_PER_FRAME + 1) * T::DOTS_PER_FRAME;
        const uint64_t next = next_retrace < next_display ? next_retrace : next_display;
        if (next > t) break;
        now_ = next;
        if (next == next_retrace) {
            ++retraces_;
            if (listener_) listener_(Event::RetraceStart, retraces_);
        } else if (listener_) {
            listener_(Event::ActiveDisplayStart, retraces_);
        }
    }
    now_ = t;
}

}  // namespace sim

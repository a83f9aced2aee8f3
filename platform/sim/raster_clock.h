// Virtual time of the simulated PC, counted in dots of the 25.175 MHz pixel clock of the 70 Hz
// 256-colour mode: 800 dots a line, 449 lines a frame, 400 of them visible. Time moves only when the
// program polls Input Status 1 (to the next change of its bits), when an access cost is set, or when
// the machine skips an idle wait; so every run is deterministic and busy waits cost no host time.
#pragma once

#include <stdint.h>

#include <functional>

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

    uint8_t status() const { return status_at(now_); }
    static uint8_t status_at(uint64_t t);
    static uint64_t next_status_change(uint64_t t);
    static uint64_t retrace_start_time(uint64_t frame);  // when retrace number `frame` (1-based) begins

    void advance_to(uint64_t t);
    void advance_by(uint64_t dots) { advance_to(now_ + dots); }
    void advance_to_next_status_change() { advance_to(next_status_change(now_)); }

    void set_listener(Listener l) { listener_ = std::move(l); }

private:
    uint64_t now_ = 0;
    uint64_t retraces_ = 0;
    Listener listener_;
};

}  // namespace sim

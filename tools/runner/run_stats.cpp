/*
 * Counts the bus accesses of each frame as the difference between two readings of the machine's
 * running counters, taken at successive retraces. Each counted frame feeds the per-column
 * summaries and, if a CSV is asked for, a line of text that is written in blocks. finish() closes
 * the frame under way, writes what is left and makes the summary; it closes a frame each time it
 * is called, so it belongs once, at the end.
 */
#include "tools/runner/run_stats.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace {

sim::AccessCounts minus(const sim::AccessCounts& a, const sim::AccessCounts& b) {
    return {a.vram_reads - b.vram_reads,     a.vram_writes - b.vram_writes,   a.port_reads - b.port_reads,
            a.port_writes - b.port_writes,   a.status_reads - b.status_reads, a.host_requests - b.host_requests};
}

struct Column {
    const char* name;
    uint64_t (*of)(const FrameAccesses&);
};

// Sets the order of the CSV fields and of columns_, which is matched to it by index. bus_accesses
// has to stay last: finish() gives the percentages to the last entry.
const Column COLUMNS[] = {
    {"vram_reads", [](const FrameAccesses& f) { return f.counts.vram_reads; }},
    {"vram_writes", [](const FrameAccesses& f) { return f.counts.vram_writes; }},
    {"port_reads", [](const FrameAccesses& f) { return f.counts.port_reads; }},
    {"port_writes", [](const FrameAccesses& f) { return f.counts.port_writes; }},
    {"status_reads", [](const FrameAccesses& f) { return f.counts.status_reads; }},
    {"host_requests", [](const FrameAccesses& f) { return f.counts.host_requests; }},
    {"bus_accesses", [](const FrameAccesses& f) { return f.bus(); }},
};

std::string percent_of_budget(uint64_t n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", 100.0 * static_cast<double>(n) / static_cast<double>(RunStats::bus_budget()));
    return text;
}

}  // namespace

uint64_t RunStats::bus_budget() {
    // Cut to a whole number: at 70 Hz, 1 / 70 / 1.9e-6 gives 7,518.
    return static_cast<uint64_t>(1.0 / sim::RasterTiming::FRAME_RATE_HZ / ISA_ACCESS_SECONDS);
}

RunStats::RunStats(sim::Machine& machine, OutputFile* csv, uint64_t first_frame)
    : machine_(machine), csv_(csv), at_frame_start_(machine.counts()), frame_(machine.frame()),
      first_frame_(first_frame), columns_(std::size(COLUMNS)) {
    if (csv_ != nullptr) {
        pending_ = "frame";
        for (const Column& c : COLUMNS) pending_ += std::string(",") + c.name;
        pending_ += '\n';
    }
    // The listener keeps `this`, so the object must stay where it is for as long as the machine
    // can call it.
    machine_.add_frame_listener([this](sim::RasterClock::Event e, uint64_t frame) {
        if (e == sim::RasterClock::Event::RetraceStart) close_frame(frame);
    });
}

void RunStats::close_frame(uint64_t next) {
    const sim::AccessCounts now = machine_.counts();
    // Frames left out still move the starting point on, or the first counted frame would take in
    // all their accesses.
    if (frame_ < first_frame_) {
        at_frame_start_ = now;
        frame_ = next;
        return;
    }
    const FrameAccesses f{frame_, minus(now, at_frame_start_)};
    for (size_t i = 0; i < columns_.size(); ++i) {
        ColumnSummary& column = columns_[i];
        const uint64_t value = COLUMNS[i].of(f);
        ++column.frames_with[value];
        // The first counted frame sets the maximum even when its value is 0, so max_frame names a
        // counted frame; later ties leave it alone.
        if (frames_ == 0 || value > column.max) {
            column.max = value;
            column.max_frame = f.frame;
        }
    }
    ++frames_;
    if (csv_ != nullptr) {
        pending_ += std::to_string(f.frame);
        for (const Column& c : COLUMNS) pending_ += ',' + std::to_string(c.of(f));
        pending_ += '\n';
        if (pending_.size() >= 1 << 16) write_pending();
    }
    at_frame_start_ = now;
    frame_ = next;
}

void RunStats::write_pending() {
    // After one failed write the later blocks are dropped, so pending_ stays bounded and the first
    // failure is the one kept.
    if (!write_failure_) {
        try {
            csv_->write(pending_);
        } catch (...) {
            write_failure_ = std::current_exception();
        }
    }
    pending_.clear();
}

// The value at place frames / 2 of the sorted values.
uint64_t RunStats::ColumnSummary::median(uint64_t frames) const {
    // Four frames with values 1, 1, 5, 9: the place is 2, the count reaches 2 at value 1 and 3 at
    // value 5, so the result is 5. With no frames it is 0.
    uint64_t below = 0;
    for (const auto& [value, count] : frames_with) {
        below += count;
        if (below > frames / 2) return value;
    }
    return 0;
}

std::vector<std::string> RunStats::finish() {
    // The run can end in the middle of a frame, so this last one may be partial.
    close_frame(frame_ + 1);
    if (csv_ != nullptr) {
        write_pending();
        if (write_failure_) std::rethrow_exception(write_failure_);
        csv_->commit();
    }

    std::vector<std::string> lines;
    char text[160];
    std::snprintf(text, sizeof text,
                  "stats over %llu frames; bus budget %llu ISA VGA accesses a 70 Hz frame (%.1f us each)",
                  static_cast<unsigned long long>(frames_), static_cast<unsigned long long>(bus_budget()),
                  ISA_ACCESS_SECONDS * 1e6);
    lines.emplace_back(text);
    for (size_t i = 0; i < std::size(COLUMNS); ++i) {
        const Column& c = COLUMNS[i];
        const ColumnSummary& column = columns_[i];
        const bool bus = i + 1 == std::size(COLUMNS);
        const uint64_t median = column.median(frames_);
        std::snprintf(text, sizeof text, "  %-13s median %6llu%s  max %6llu%s (frame %llu)", c.name,
                      static_cast<unsigned long long>(median), bus ? (" = " + percent_of_budget(median)).c_str() : "",
                      static_cast<unsigned long long>(column.max),
                      bus ? (" = " + percent_of_budget(column.max)).c_str() : "",
                      static_cast<unsigned long long>(column.max_frame));
        lines.emplace_back(text);
    }
    return lines;
}

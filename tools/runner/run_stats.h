// `brim run --stats`: what the program asks of the bus in each frame, against what an ISA VGA card
// of the period could take in one 70 Hz frame. A frame's accesses are those made while its number
// was the machine's frame, from the retrace that began it to the next.
#pragma once

#include <stdint.h>

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/sim/machine.h"
#include "tools/files/output_file.h"

// One access to a 16-bit ISA VGA card takes about 1.9 us, so a 70 Hz frame holds about 7,500.
constexpr double ISA_ACCESS_SECONDS = 1.9e-6;

struct FrameAccesses {
    uint64_t frame = 0;
    sim::AccessCounts counts;
    // VRAM and port accesses; status polls fill the time that is left, so they do not count.
    uint64_t bus() const { return counts.vram_reads + counts.vram_writes + counts.port_reads + counts.port_writes; }
};

// What a run of millions of frames keeps is bounded: each frame's line goes to the CSV as the run
// goes, and each column keeps its maximum and how many frames had each value, which gives the
// median exactly (a program's frames take few distinct values).
class RunStats {
public:
    // `csv`, if given, gets every frame's counts, a block of lines at a time; frames before
    // `first_frame` (a run's from a machine state) are left out.
    RunStats(sim::Machine& machine, OutputFile* csv, uint64_t first_frame = 0);
    // Closes the frame the run ended in, writes the rest of the CSV and commits it (throws BadInput
    // naming it, also for a write that failed during the run); returns the lines of the summary.
    std::vector<std::string> finish();

    static uint64_t bus_budget();

private:
    struct ColumnSummary {
        std::map<uint64_t, uint64_t> frames_with;  // value: how many frames had it
        uint64_t max = 0;
        uint64_t max_frame = 0;  // the first frame that had the maximum
        uint64_t median(uint64_t frames) const;
    };

    void close_frame(uint64_t next);
    void write_pending();

    sim::Machine& machine_;
    OutputFile* csv_;
    std::string pending_;               // CSV lines not yet written
    std::exception_ptr write_failure_;  // kept to be thrown at finish, not inside the run
    sim::AccessCounts at_frame_start_;
    uint64_t frame_ = 0;
    uint64_t first_frame_ = 0;
    uint64_t frames_ = 0;
    std::vector<ColumnSummary> columns_;
};

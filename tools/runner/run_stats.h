// `brim run --stats`: what the program asks of the bus in each frame, against what an ISA VGA card
// of the period could take in one 70 Hz frame. A frame's accesses are those made while its number
// was the machine's frame, from the retrace that began it to the next.
#pragma once

#include <stdint.h>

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

class RunStats {
public:
    // `csv`, if given, gets every frame's counts when the run has ended; frames before
    // `first_frame` (a run's from a machine state) are left out.
    RunStats(sim::Machine& machine, OutputFile* csv, uint64_t first_frame = 0);
    // Closes the frame the run ended in, writes and commits the CSV (throws BadInput naming it);
    // returns the lines of the summary.
    std::vector<std::string> finish();

    const std::vector<FrameAccesses>& frames() const { return frames_; }
    static uint64_t bus_budget();

private:
    void close_frame(uint64_t next);

    sim::Machine& machine_;
    OutputFile* csv_;
    sim::AccessCounts at_frame_start_;
    uint64_t frame_ = 0;
    uint64_t first_frame_ = 0;
    std::vector<FrameAccesses> frames_;
};

// One script on both machines: HOST.COM and the program under DOSBox, and the simulator at the
// same cost of a port access.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"

inline const std::string DOS_SPEED = " --cycles 300000";
inline const std::string SIM_SPEED = " --port-cost 17";

// A DOSBox machine and CPU speed with the simulator's port cost that gives the same frames. DOSBox
// charges a port access a fixed time, so at speeds where instructions cost next to nothing one
// port cost fits; which one was measured over both programs' runs (the range that fits is given).
struct DosSpeed {
    const char* name;
    const char* machine;
    int cycles;
    int port_cost;
};

inline constexpr DosSpeed S3_FAST{"svga_s3_300000", "svga_s3", 300000, 17};  // 14 to 19 fit
inline constexpr DosSpeed S3_SLOWER{"svga_s3_100000", "svga_s3", 100000, 22};  // 20 to 29
inline constexpr DosSpeed VGA_FAST{"vgaonly_200000", "vgaonly", 200000, 17};  // 10 to 19
inline constexpr DosSpeed VGA_SLOWER{"vgaonly_100000", "vgaonly", 100000, 17};  // 10 to 19

inline std::string dos_speed(const DosSpeed& s) {
    return std::string(" --machine ") + s.machine + " --cycles " + std::to_string(s.cycles);
}
inline std::string sim_speed(const DosSpeed& s) { return " --port-cost " + std::to_string(s.port_cost); }

struct BothRuns {
    BrimResult dos, sim;
    std::vector<TraceEvent> dos_trace, sim_trace;
};

inline BothRuns run_both(const std::string& program, const std::string& script, const std::string& options = "",
                         const DosSpeed& speed = S3_FAST) {
    ScratchDir dir;
    std::ofstream(dir / "input.txt") << script;
    const std::string common = " --input " + (dir / "input.txt").string() + options;
    BothRuns b;
    b.dos = run_brim("dos run " + program + common + dos_speed(speed) + " --trace " + (dir / "dos.jsonl").string());
    b.sim = run_brim("run " + program + common + sim_speed(speed) + " --trace " + (dir / "sim.jsonl").string());
    b.dos_trace = normalised_trace(read_trace(dir / "dos.jsonl"));
    b.sim_trace = normalised_trace(read_trace(dir / "sim.jsonl"));
    return b;
}

inline void expect_same_run(const BothRuns& b, int status) {
    EXPECT_EQ(b.dos.status, status) << b.dos.err;
    EXPECT_EQ(b.sim.status, status) << b.sim.err;
    EXPECT_EQ(b.dos.out, b.sim.out);
    ASSERT_FALSE(b.dos_trace.empty());
    EXPECT_EQ(b.dos_trace, b.sim_trace) << "DOSBox:\n" << describe(b.dos_trace) << "simulator:\n" << describe(b.sim_trace);
}


// One script on both machines: HOST.COM and the program under DOSBox, and the simulator at the
// same cost of a port access.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/dos/dos_test_support.h"
#include "tests/e2e/run_brim.h"

inline const std::string DOS_SPEED = " --cycles 200000";
inline const std::string SIM_SPEED = " --port-cost 22";

struct BothRuns {
    BrimResult dos, sim;
    std::vector<TraceEvent> dos_trace, sim_trace;
};

inline BothRuns run_both(const std::string& program, const std::string& script, const std::string& options = "") {
    ScratchDir dir;
    std::ofstream(dir / "input.txt") << script;
    const std::string common = " --input " + (dir / "input.txt").string() + options;
    BothRuns b;
    b.dos = run_brim("dos run " + program + common + DOS_SPEED + " --trace " + (dir / "dos.jsonl").string());
    b.sim = run_brim("run " + program + common + SIM_SPEED + " --trace " + (dir / "sim.jsonl").string());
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


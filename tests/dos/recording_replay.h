// A recording's lines, and the recording played back in the simulator, for the tests of
// `brim dos run --record`.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/dos/both_machines.h"
#include "tests/e2e/run_brim.h"

// The script's lines (no comments), or the recording's after its first line.
inline std::vector<std::string> event_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

inline std::vector<TraceEvent> replayed_in_the_simulator(const ScratchDir& dir, BrimResult& sim,
                                                         const std::string& speed = SIM_SPEED) {
    sim = run_brim("run titlemenu --input " + (dir / "rec.txt").string() + speed + " --trace " +
                   (dir / "sim.jsonl").string());
    return normalised_trace(read_trace(dir / "sim.jsonl"));
}

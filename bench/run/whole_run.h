// Measuring a whole run of a program in the simulator two ways, against the machine time it
// simulates: the whole process as a user starts it (`brim run ...`: exec, dynamic loading, the
// archive, the run, the files), and the run alone inside an already started process (the CPU time
// of run_program in a forked child, so every run starts with fresh statics).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tools/runner/program_runner.h"

struct RunFigures {
    double cpu_ms = 0;          // user + system CPU time
    double machine_seconds = 0; // the 70 Hz machine time the run covered, from its summary line
    int status = -1;            // brim's exit status; 127 when it could not be started
};

// `brim ARGS...` from the build folder; a failed start gives machine_seconds 0.
RunFigures whole_process_run(const std::vector<std::string>& args);

// run_program(options, main) in a child of this process.
double in_process_cpu_ms(const RunOptions& options, ProgramMain main);

// One iteration of a benchmark: both measurements, reported as ratios to the machine time. The
// benchmark's own time is the whole process's CPU time (manual time).
void measure_run(benchmark::State& state, const std::vector<std::string>& brim_args, const RunOptions& options,
                 ProgramMain main);

// The whole-process CPU time of `brim ARGS...` alone, for what a run costs before and after the
// machine's work (exec, dynamic loading, the command line, the archive): a benchmark's manual time.
// `status` is the exit status the command must end with.
void measure_start(benchmark::State& state, const std::vector<std::string>& brim_args, int status);

// A file name for this process's scratch output.
std::string scratch_path(const std::string& name);

// Runs one program once in the simulated PC with the stand-in host, and records what was asked.
#pragma once

#include <stdint.h>

#include "tools/runner/run_options.h"

using ProgramMain = int16_t (*)();

// Exit statuses of `brim run` besides the program's own exit code.
constexpr int EXIT_BAD_INPUT = 2;
constexpr int EXIT_NOT_ENDED = 3;     // frame limit reached, or the program waits for input that never comes
constexpr int EXIT_MACHINE_FAULT = 4; // the machine refused what the program or host did

// Parses the command line of a runner executable (`brim run PROGRAM` execs it) and runs.
int program_runner_main(int argc, char** argv, const char* program_name, ProgramMain main);

int run_program(const RunOptions& options, ProgramMain main);

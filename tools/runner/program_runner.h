// Runs one program once in the simulated PC with the stand-in host, and records what was asked.
#pragma once

#include <stdint.h>

#include "tools/files/bad_input.h"
#include "tools/runner/program_statics.h"
#include "tools/runner/run_front_end.h"
#include "tools/runner/run_options.h"

using ProgramMain = int16_t (*)();

// Parses the command line of `brim run PROGRAM` (argv[0] the program's name) and runs it;
// `open_window` opens the front end of --window (none: --window is refused); with the program's
// `statics` the window can take the run back to frames it played.
int program_runner_main(int argc, char** argv, const char* program_name, ProgramMain main,
                        const FrontEndOpener& open_window = {}, const ProgramStatics& statics = {});

int run_program(const RunOptions& options, ProgramMain main, const FrontEndOpener& open_window = {},
                const ProgramStatics& statics = {});

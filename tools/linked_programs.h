// The two programs, linked into brim each with its own subsystems (cmake/program_object.cmake):
// `brim run PROGRAM` runs one of them in brim's own process, so a run starts with that program's
// static data as fresh as a DOS load leaves it.
#pragma once

#include <string_view>

#include "tools/runner/program_runner.h"

// The main function of the program of that name; nullptr for another name.
ProgramMain linked_program(std::string_view name);

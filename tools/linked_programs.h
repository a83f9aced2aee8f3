// The two programs, linked into brim each with its own subsystems (cmake/program_object.cmake):
// `brim run PROGRAM` runs one of them in brim's own process, so a run starts with that program's
// static data as fresh as a DOS load leaves it.
#pragma once

#include <string_view>

#include "tools/examine/examination.h"
#include "tools/runner/program_runner.h"
#include "tools/runner/program_statics.h"

// The main function of the program of that name; nullptr for another name.
ProgramMain linked_program(std::string_view name);

// The statics of that program an inspection reads (cmake/program_object.cmake keeps them global
// under the program's prefix); all null for another name.
ProgramView linked_program_view(std::string_view name);

// Where that program's writable statics lie, for a run that goes back in time; none for another name.
ProgramStatics linked_program_statics(std::string_view name);

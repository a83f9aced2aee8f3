// `brim inspect PROGRAM [the run's input and archive options] --frame N [--png SHEET] [--json FILE]`:
// runs the program in the simulator to the end of frame N and writes what it shows there, as the
// sheet of examination_sheet.h and as the JSON of examination_json.h.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "tools/files/brim_subcommand.h"
#include "tools/examine/examination.h"
#include "tools/runner/program_runner.h"

struct InspectableProgram {
    ProgramMain main;
    ProgramView view;
};
// The program of that name as brim holds it; none for another name.
using ProgramLookup = std::function<std::optional<InspectableProgram>(std::string_view name)>;

Subcommands register_inspect_command(CLI::App& app, ProgramLookup lookup);


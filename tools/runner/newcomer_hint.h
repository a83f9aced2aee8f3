// What `brim run PROGRAM` says before a run that would show a person nothing: typed at a terminal
// with no script, no window and no file or figure to make, the program runs headless and ends
// (the title menu after a minute of machine time, in a hundredth of a second) with nothing to see.
// So one line says how to play it or feed it.
#pragma once

#include <optional>
#include <string>

#include "tools/runner/run_options.h"

// The line, without "brim: ", when the run makes nothing a person sees; `at_a_terminal` when
// standard input and standard error are both terminals (someone typed the command and reads it).
std::optional<std::string> newcomer_hint(const RunOptions& o, bool at_a_terminal);

// Whether standard input and standard error are terminals.
bool typed_at_a_terminal();

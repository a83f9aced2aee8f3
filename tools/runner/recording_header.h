// The first line of a recorded input script: which program and archive it was made with, and how
// to play it back. The same from both machines.
#pragma once

#include <string>

#include "tools/runner/run_options.h"

std::string recording_header(const RunOptions& o, bool window);

// `brim dos run PROGRAM`: the DOS build of a program under DOSBox with HOST.COM, with the input and
// trace options of `brim run` and the same exit statuses.
#pragma once

#include "tools/files/brim_subcommand.h"

Subcommands register_dos_command(CLI::App& app);

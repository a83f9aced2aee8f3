// The subcommands of brim besides `run`, each registered by the part of the tools that owns it.
#pragma once

#include "tools/files/brim_subcommand.h"

Subcommands register_extra_commands(CLI::App& app);

#include "tools/brim_commands.h"

#include <CLI/CLI.hpp>

#include "tools/archive/archive_command.h"
#include "tools/dos/dos_command.h"

namespace {
int g_status = 0;
}

int command_status() { return g_status; }
void set_command_status(int status) { g_status = status; }

void register_extra_commands(CLI::App& app) {
    brim::archive::register_archive_command(app);
    register_dos_command(app);
}

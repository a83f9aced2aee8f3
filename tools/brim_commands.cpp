/*
 * Registers the archive and DOS commands on the app and returns them as one list, archive first.
 */
#include "tools/brim_commands.h"

#include <CLI/CLI.hpp>

#include "tools/archive/archive_command.h"
#include "tools/dos/dos_command.h"

Subcommands register_extra_commands(CLI::App& app) {
    Subcommands all = brim::archive::register_archive_command(app);
    for (Subcommand& c : register_dos_command(app)) all.push_back(std::move(c));
    return all;
}

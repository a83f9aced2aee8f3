/*
 * Joins the subcommands of three tool groups into one list, archive, dos, then inspect, giving the
 * last a lookup from name to linked program.
 */
#include "tools/brim_commands.h"

#include <CLI/CLI.hpp>

#include "tools/archive/archive_command.h"
#include "tools/dos/dos_command.h"
#include "tools/examine/examine_command.h"
#include "tools/linked_programs.h"

Subcommands register_extra_commands(CLI::App& app) {
    Subcommands all = brim::archive::register_archive_command(app);
    for (Subcommand& c : register_dos_command(app)) all.push_back(std::move(c));
    const auto lookup = [](std::string_view name) -> std::optional<InspectableProgram> {
        const ProgramMain main = linked_program(name);
        // A name with no linked main gives nullopt, so a result that is present never holds a null
        // main.
        if (!main) return std::nullopt;
        return InspectableProgram{main, linked_program_view(name)};
    };
    for (Subcommand& c : register_inspect_command(app, lookup)) all.push_back(std::move(c));
    return all;
}

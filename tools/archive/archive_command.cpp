#include "tools/archive/archive_command.h"
#include "host/quoted_word.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <memory>

#include "archive/archive_builder.h"
#include "tools/archive/binary_file.h"
#include "tools/archive/archive_pack.h"
#include "tools/archive/archive_unpack.h"
#include "archive/blocks_past_end.h"
#include "tools/archive/sample_art.h"
#include "tools/files/bad_input.h"
#include "tools/files/failure_report.h"

namespace brim::archive {

void build_sample_archive(const std::string& path) {
    std::vector<uint8_t> image;
    try {
        image = sample_art_image();
    } catch (const std::runtime_error& e) {  // a fault of the art itself goes on as one
        throw ArchiveError(path + ": " + e.what());
    }
    write_archive_file(path, image);
}

namespace {

// Unpacks, and says on standard error which blocks the programs read are not in the file at all.
std::vector<std::string> unpack_saying_what_is_missing(const std::string& file, const std::string& folder) {
    std::vector<std::string> notes = unpack_archive(file, folder);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec) {
        if (const std::string missing = blocks_past_end(file, size); !missing.empty()) {
            say(missing);
        }
    }
    return notes;
}

struct FolderCommand {
    std::string file;
    std::string folder;
    bool verbose = false;
};

// ARCHIVE and DIR, and the work on them: its notes go to standard output, a failure is one line
// on standard error and status 2.
Subcommand add_folder_command(CLI::App& archive, const char* name, const char* description,
                              std::vector<std::string> (*work)(const std::string&, const std::string&)) {
    CLI::App* command = archive.add_subcommand(name, description);
    auto c = std::make_shared<FolderCommand>();
    command->add_option("ARCHIVE", c->file, "The archive file")->required();
    command->add_option("DIR", c->folder, "The folder of the unpacked blocks")->required();
    command->add_flag("--verbose", c->verbose, "Also list the blocks that are skipped (blocks.txt lists them anyway)");
    return {command, [work, c] {
                try {
                    for (const std::string& note : work(c->file, c->folder)) {
                        // A skipped block is written down in blocks.txt; a person asks to hear of it.
                        if (!c->verbose && note.rfind("skipped ", 0) == 0) continue;
                        std::cout << terminal_safe(note) << '\n';
                    }
                } catch (...) {
                    return report_current_failure();
                }
                return 0;
            }};
}

}  // namespace

Subcommands register_archive_command(CLI::App& app) {
    CLI::App* archive = app.add_subcommand("archive", "Build or take apart a data archive");
    archive->require_subcommand(1);

    CLI::App* build = archive->add_subcommand("build", "Write our own sample archive (artwork and music made by code)");
    auto file = std::make_shared<std::string>();
    build->add_option("FILE", *file, "The archive file to write")->required();
    Subcommands commands;
    commands.push_back({build, [file] {
                            try {
                                build_sample_archive(*file);
                            } catch (...) {
                                return report_current_failure();
                            }
                            return 0;
                        }});
    commands.push_back(add_folder_command(
        *archive, "unpack",
        "Write every block of ARCHIVE into DIR as a file to edit (PNG, .imf, .bin), listed in DIR/blocks.txt",
        unpack_saying_what_is_missing));
    commands.push_back(add_folder_command(
        *archive, "pack",
        "Check the files that DIR/blocks.txt lists and write them into ARCHIVE at their blocks (created if missing)",
        pack_archive));
    return commands;
}

}  // namespace brim::archive

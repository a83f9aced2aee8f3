#include "tools/archive/archive_command.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "tools/archive/archive_builder.h"
#include "tools/archive/archive_pack.h"
#include "tools/archive/archive_unpack.h"
#include "art/sample_blocks.h"

namespace brim::archive {

void build_sample_archive(const std::string& path) {
    std::vector<uint8_t> image;
    try {
        image = art::build_sample_archive_image();
    } catch (const std::exception& e) {
        throw ArchiveError(path + ": " + e.what());
    }
    write_archive_file(path, image);
}

namespace {

// ARCHIVE and DIR, and the work on them: its notes go to standard output, a failure is one line
// on standard error and status 2.
void add_folder_command(CLI::App& archive, const char* name, const char* description,
                        std::vector<std::string> (*work)(const std::string&, const std::string&)) {
    CLI::App* command = archive.add_subcommand(name, description);
    auto file = std::make_shared<std::string>();
    auto folder = std::make_shared<std::string>();
    command->add_option("ARCHIVE", *file, "The archive file")->required();
    command->add_option("DIR", *folder, "The folder of the unpacked blocks")->required();
    command->callback([name, work, file, folder] {
        try {
            for (const std::string& note : work(*file, *folder)) {
                std::cout << note << '\n';
            }
        } catch (const std::exception& e) {
            std::cerr << "brim archive " << name << ": " << e.what() << '\n';
            throw CLI::RuntimeError(2);
        }
    });
}

}  // namespace

void register_archive_command(CLI::App& app) {
    CLI::App* archive = app.add_subcommand("archive", "Build or take apart a data archive");
    archive->require_subcommand(1);

    CLI::App* build = archive->add_subcommand("build", "Write our own sample archive (artwork and music made by code)");
    auto file = std::make_shared<std::string>();
    build->add_option("FILE", *file, "The archive file to write")->required();
    build->callback([file] {
        try {
            build_sample_archive(*file);
        } catch (const std::exception& e) {
            std::cerr << "brim archive build: " << e.what() << '\n';
            throw CLI::RuntimeError(2);
        }
    });

    add_folder_command(*archive, "unpack",
                       "Write every block of ARCHIVE into DIR as a file to edit (PNG, .imf, .bin), listed in "
                       "DIR/blocks.txt",
                       unpack_archive);
    add_folder_command(*archive, "pack",
                       "Check the files that DIR/blocks.txt lists and write them into ARCHIVE at their blocks "
                       "(created if missing)",
                       pack_archive);
}

}  // namespace brim::archive

#include "tools/archive/archive_command.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "tools/archive/archive_builder.h"
#include "tools/archive/sample_blocks.h"

namespace brim::archive {

void build_sample_archive(const std::string& path) {
    std::vector<uint8_t> image;
    try {
        image = build_sample_archive_image();
    } catch (const std::exception& e) {
        throw ArchiveError(path + ": " + e.what());
    }
    write_archive_file(path, image);
}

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
}

}  // namespace brim::archive

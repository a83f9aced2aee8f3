/*
 * Runs the archive command inside the test process and hands out blocks of the sample archive.
 * Arguments go through a fresh CLI11 app for each call, and a parse error becomes the exit status.
 * The sample image is built on first use and kept, so spans into it stay valid until the program
 * ends.
 */
#include "tests/archive/archive_test_support.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "tools/archive/archive_command.h"
#include "archive/archive_layout.h"
#include "art/sample_blocks.h"

namespace brim::archive::testing {

int run_archive_command(const std::vector<std::string>& args) {
    CLI::App app("brim");
    app.require_subcommand(1);
    const Subcommands commands = register_archive_command(app);
    std::vector<const char*> argv = {"brim"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        std::ostringstream out;
        std::ostringstream err;
        // Help text goes to out and is dropped; only error text reaches stderr.
        const int status = app.exit(e, out, err);
        std::cerr << err.str();
        return status;
    }
    for (const Subcommand& c : commands)
        if (c.app->parsed()) return c.run();
    return 0;
}

const std::vector<uint8_t>& sample_archive_image() {
    static const std::vector<uint8_t> image = art::build_sample_archive_image();
    return image;
}

std::span<const uint8_t> sample_block(const char* name) {
    const ArchiveBlock* b = find_block(archive_blocks(), name);
    EXPECT_NE(b, nullptr) << name;
    // EXPECT_NE does not stop the function, so an unknown name has to return here.
    if (b == nullptr) return {};
    return std::span<const uint8_t>(sample_archive_image()).subspan(b->offset, b->length);
}

}  // namespace brim::archive::testing

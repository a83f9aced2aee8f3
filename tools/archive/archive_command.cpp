/*
 * Hooks the four `archive` subcommands into CLI11 and turns the outcome of each into lines of text
 * and an exit status. Registration only declares options and pairs each subcommand with a closure;
 * parsing later fills the structs that the closures share, and the closure run after that does the
 * work. Unpack and pack differ only in the function handed to one common helper. Exceptions stop
 * at the closures, where they become a reported failure and its status, so the functions below are
 * free to throw.
 */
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
#include "tools/archive/archive_file_check.h"
#include "tools/files/input_file.h"
#include "tools/archive/sample_art.h"
#include "tools/files/bad_input.h"
#include "tools/files/failure_report.h"

namespace brim::archive {

void build_sample_archive(const std::string& path) {
    std::vector<uint8_t> image;
    // The image is complete in memory before the path is touched, so art that cannot be made
    // leaves a file already at `path` as it was.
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
    // Unpacking comes first: if it throws, the message about missing blocks is never printed
    // beside the failure.
    std::vector<std::string> notes = unpack_archive(file, folder);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The size serves only the extra message. If it cannot be had, the message is dropped and the
    // finished unpack still counts as a success.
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
    // CLI11 keeps references to these fields and writes them during parsing, long after this
    // function has returned. The closure's copy of the pointer keeps them alive until then.
    auto c = std::make_shared<FolderCommand>();
    command->add_option("ARCHIVE", c->file, "The archive file")->required();
    command->add_option("DIR", c->folder, "The folder of the unpacked blocks")->required();
    command->add_flag("--verbose", c->verbose, "Also list the blocks that are skipped (blocks.txt lists them anyway)");
    return {command, [work, c] {
                try {
                    // `work` has returned its whole list before the first note is printed, so a
                    // failure inside it leaves standard output empty.
                    for (const std::string& note : work(c->file, c->folder)) {
                        // A skipped block is written down in blocks.txt; a person asks to hear of it.
                        if (!c->verbose && note.rfind("skipped ", 0) == 0) continue;
                        std::cout << terminal_safe(note) << '\n';
                    }
                } catch (...) {
                    // Has to be called inside the handler, where the exception is still the
                    // current one.
                    return report_current_failure();
                }
                return 0;
            }};
}

// What the command line of `check` fills in. An empty `program` means the option was not given and
// the blocks of both programs are checked.
struct CheckCommand {
    std::string file;
    std::string program;
    bool verbose = false;
};

// The subject and verb for the closing line of check_command, as in "the 5 blocks titlemenu reads
// have the shapes their readers need".
const char* reader_words(std::optional<Program> program) {
    if (!program) return "the programs read";
    return *program == Program::Titlemenu ? "titlemenu reads" : "animscene reads";
}

// Status 0 and one line when every block holds; 2 and a line per block that does not.
int check_command(const CheckCommand& c) {
    // An unknown name and an absent option both give nullopt here, so the next test tells them
    // apart by the text: "foo" is refused, "" goes on with both programs.
    const std::optional<Program> program = program_named(c.program);
    if (!program && !c.program.empty())
        throw BadInput("--program", "unknown program " + quoted_word(c.program) + " (titlemenu or animscene)");
    const InputFd fd(open_input_file(c.file));
    const std::vector<BlockVerdict> verdicts = check_archive_file(fd.get(), c.file, program);
    // With --verbose each verdict gets its line, bad ones included, so the findings are not
    // printed a second time below. They still decide the status.
    if (c.verbose)
        for (const BlockVerdict& v : verdicts) std::cout << terminal_safe(c.file + ": " + verdict_line(v)) << '\n';
    const std::vector<std::string> findings = archive_findings(verdicts);
    if (!c.verbose)
        for (const std::string& line : findings) std::cout << terminal_safe(c.file + ": " + line) << '\n';
    if (findings.empty())
        std::cout << terminal_safe(c.file) << ": the " << verdicts.size() << " blocks " << reader_words(program)
                  << " have the shapes their readers need\n";
    std::cout.flush();
    return findings.empty() ? 0 : EXIT_BAD_INPUT;
}

}  // namespace

Subcommands register_archive_command(CLI::App& app) {
    CLI::App* archive = app.add_subcommand("archive", "Build or take apart a data archive");
    // Exactly one subcommand must follow, so a bare `brim archive` is a parse error.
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

    CLI::App* check = archive->add_subcommand(
        "check", "Say whether each block the programs read has the shape its reader needs (status 2 if one has not)");
    auto c = std::make_shared<CheckCommand>();
    check->add_option("ARCHIVE", c->file, "The archive file")->required();
    // CLI11 takes any text here; check_command does the refusing, before the archive is opened.
    check->add_option("--program", c->program, "Only the blocks that titlemenu or animscene reads")->type_name("NAME");
    check->add_flag("--verbose", c->verbose, "Also list the blocks that hold");
    commands.push_back({check, [c] {
                            try {
                                return check_command(*c);
                            } catch (const std::exception& e) {
                                return report_bad_input(e);
                            }
                        }});
    return commands;
}

}  // namespace brim::archive

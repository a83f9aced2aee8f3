// The brim command: run the programs in the simulator or under DOSBox, build the sample archive.
#include <CLI/CLI.hpp>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "brim_version.h"
#include "host/quoted_word.h"
#include "tools/brim_commands.h"
#include "tools/files/bad_input.h"
#include "tools/files/failure_report.h"
#include "tools/files/interrupt_cleanup.h"
#include "tools/linked_programs.h"
#include "tools/runner/program_runner.h"
#include "tools/runner/run_options.h"
#include "tools/window/sim_window.h"

namespace {

constexpr const char* FOOTER =
    "PROGRAM is titlemenu or animscene. The exit status is the program's exit code (0, 1, or 255\n"
    "without the host), 2 for bad input (said in one line before anything runs), 3 when the run did\n"
    "not end (the frame limit), 4 for a machine fault, 70 for a fault of brim itself (please report\n"
    "it). `brim COMMAND --help` lists a command's options.";
// The archive's commands run no program: their own status, their own pointer to more help.
constexpr const char* ARCHIVE_FOOTER =
    "The exit status is 0, 2 when a file or folder is unusable (said in one line), or 70 for a fault\n"
    "of brim itself. `brim archive COMMAND --help` lists a command's options.";
constexpr const char* ARCHIVE_COMMAND_FOOTER =
    "The exit status is 0, 2 when a file or folder is unusable (said in one line), or 70 for a fault\n"
    "of brim itself.";
constexpr const char* DOS_FOOTER = "`brim dos run --help` lists its options.";

// The options of `brim run`, for the usage of brim itself.
void describe_run(CLI::App& run, RunOptions& o, RunOptionTexts& t) {
    run.add_option("PROGRAM", o.program, "titlemenu or animscene")->required();
    add_run_options(run, o, t);
}

// `brim run PROGRAM ...` runs the program in this process with the rest of the command line.
int run_command(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0) {
        RunOptions o;
        RunOptionTexts t;
        CLI::App run{"Run PROGRAM (titlemenu or animscene) in the simulated PC with the stand-in host", "brim run"};
        describe_run(run, o, t);
        run.footer(FOOTER);
        if (argc < 3) {
            std::cerr << "brim: run: which program? (titlemenu or animscene; brim run --help lists the options)\n";
            return EXIT_BAD_INPUT;
        }
        std::cout << run.help();
        return 0;
    }
    const std::string program = argv[2];
    const ProgramMain entry = linked_program(program);
    if (!entry) {
        say("run: unknown program " + quoted_word(program) + " (titlemenu or animscene)");
        return EXIT_BAD_INPUT;
    }
    // argv[2], the program's name, stands where a command's own name stands.
    // The window inspects the program it shows.
    const ProgramView view = linked_program_view(program);
    const FrontEndOpener window = [view](const FrontEndSetup& setup) {
        FrontEndSetup with_view = setup;
        with_view.view = view;
        return open_window(with_view);
    };
    return program_runner_main(argc - 2, argv + 2, program.c_str(), entry, window, linked_program_statics(program));
}

// The footers of the commands that are not runs; `dos run` keeps brim's own.
void set_footers(CLI::App& app) {
    const auto all = [](CLI::App*) { return true; };
    CLI::App* archive = app.get_subcommand("archive");
    archive->footer(ARCHIVE_FOOTER);
    for (CLI::App* command : archive->get_subcommands(all)) command->footer(ARCHIVE_COMMAND_FOOTER);
    app.get_subcommand("dos")->footer(DOS_FOOTER);
}

// "brim archive" for the deepest command the line chose ("brim" for none): where its help is.
std::string chosen_command(CLI::App& app) {
    std::string path = "brim";
    const auto parsed = [](CLI::App* c) { return c->parsed(); };
    for (CLI::App* at = &app; !at->get_subcommands(parsed).empty();) {
        at = at->get_subcommands(parsed).front();
        path += " " + at->get_name();
    }
    return path;
}

int brim_main(int argc, char** argv);

// `brim help COMMAND...` is `brim COMMAND... --help`.
int help_command(CLI::App& app, int argc, char** argv) {
    if (argc == 2 || std::strcmp(argv[2], "help") == 0) {
        std::cout << app.help();
        return 0;
    }
    const std::string name = argv[2];
    if (app.get_subcommands([&name](CLI::App* c) { return c->get_name() == name; }).empty()) {
        say(shown_word(argv[2]) + ": unknown command (brim --help lists them)");
        return EXIT_BAD_INPUT;
    }
    std::vector<char*> args(argv, argv + argc);
    args.erase(args.begin() + 1);
    static char help_flag[] = "--help";
    args.push_back(help_flag);
    return brim_main(static_cast<int>(args.size()), args.data());
}

int brim_main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return run_command(argc, argv);

    CLI::App app{"Runs the Brimmelstan child programs in a simulated PC or under DOSBox", "brim"};
    app.set_version_flag("--version", std::string("brim ") + BRIM_VERSION, "Print the version");
    app.footer(FOOTER);
    RunOptions run_options;
    RunOptionTexts run_texts;
    describe_run(*app.add_subcommand("run", "Run PROGRAM (titlemenu or animscene) in the simulated PC"), run_options,
                 run_texts);
    const Subcommands commands = register_extra_commands(app);
    set_footers(app);
    app.add_subcommand("help", "Print this usage, or with a command that command's help");
    app.allow_extras();  // brim names an unknown command itself
    if (argc < 2) {
        std::cout << app.help();
        return 0;
    }
    if (std::strcmp(argv[1], "help") == 0) return help_command(app, argc, argv);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // `brim dos frobnicate`: the word the command did not know is said, not a missing command.
        if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
            if (const std::vector<std::string> left = app.remaining(true); !left.empty() && left.front().rfind('-', 0) != 0) {
                say(shown_word(left.front()) + ": unknown command (" + chosen_command(app) + " --help lists them)");
                return EXIT_BAD_INPUT;
            }
        }
        say(parse_error_line(e, chosen_command(app)));
        return EXIT_BAD_INPUT;
    }
    for (const Subcommand& c : commands)
        if (c.app->parsed()) return c.run();
    const std::string chosen = chosen_command(app);
    // A word left over at any depth (`brim dos frobnicate`) is named, not taken for a missing command.
    if (const std::vector<std::string> left = app.remaining(true); !left.empty()) {
        const std::string& word = left.front();
        say(shown_word(word) + ": unknown " + (word.rfind('-', 0) == 0 ? "option" : "command") + " (" + chosen +
            " --help lists them)");
        return EXIT_BAD_INPUT;
    }
    say("a command is missing (" + chosen + " --help lists them)");
    return EXIT_BAD_INPUT;
}

}  // namespace

int main(int argc, char** argv) {
    install_interrupt_cleanup();
    // What no command caught is still told apart: bad input, or a fault of brim.
    try {
        return brim_main(argc, argv);
    } catch (...) {
        return report_current_failure();
    }
}

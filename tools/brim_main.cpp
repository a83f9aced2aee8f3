// The brim command: run the programs in the simulator or under DOSBox, build the sample archive.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/brim_commands.h"

namespace {

constexpr const char* PROGRAMS[] = {"titlemenu", "animscene"};

bool known_program(const std::string& name) {
    for (const char* p : PROGRAMS)
        if (name == p) return true;
    return false;
}

// `brim run PROGRAM ...` hands the rest of the command line to that program's runner.
int run_command(int argc, char** argv) {
    if (argc < 3 || std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0) {
        std::cerr << "usage: brim run PROGRAM [options]   (PROGRAM: titlemenu or animscene; "
                     "brim run PROGRAM --help lists the options)\n";
        return argc < 3 ? 2 : 0;
    }
    const std::string program = argv[2];
    if (!known_program(program)) {
        std::cerr << "brim run: unknown program '" << program << "' (titlemenu or animscene)\n";
        return 2;
    }
    const auto runner = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ("brim-" + program);
    std::vector<char*> args;
    std::string arg0 = runner.string();
    args.push_back(arg0.data());
    for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(arg0.c_str(), args.data());
    std::cerr << "brim run: cannot start " << arg0 << ": " << std::strerror(errno) << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return run_command(argc, argv);

    CLI::App app{"Runs the Brimmelstan child programs in a simulated PC or under DOSBox", "brim"};
    app.require_subcommand(1);
    app.add_subcommand("run", "Run PROGRAM (titlemenu or animscene) in the simulated PC");
    register_extra_commands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();  // the command has said what went wrong
    } catch (const CLI::ParseError& e) {
        std::cerr << "brim: " << e.what() << "\n";
        return 2;
    }
    return command_status();
}

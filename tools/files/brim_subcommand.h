// A subcommand of brim: the CLI11 app that parses its command line, and the work it does then,
// which returns the exit status to brim's main. Here, below every command's folder, so that a
// command includes nothing of the brim executable's own folder.
#pragma once

#include <functional>
#include <vector>

namespace CLI {
class App;
}

struct Subcommand {
    CLI::App* app;
    std::function<int()> run;
};

using Subcommands = std::vector<Subcommand>;

// The subcommands of brim besides `run`, each registered by the part of the tools that owns it.
#pragma once

namespace CLI {
class App;
}

void register_extra_commands(CLI::App& app);

// The exit status the chosen subcommand left (0 unless it set another).
int command_status();
void set_command_status(int status);

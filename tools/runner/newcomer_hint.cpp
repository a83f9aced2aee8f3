#include "tools/runner/newcomer_hint.h"

#include <unistd.h>

namespace {

// Anything the run makes or shows: a script's or a window's input, a file, figures, the program's
// own words without a host.
bool makes_something(const RunOptions& o) {
    return !o.input.empty() || o.window || o.no_host || !o.trace.empty() || !o.png.empty() || !o.gif.empty() ||
           !o.wav.empty() || !o.video.empty() || !o.record.empty() || o.stats || !o.stats_file.empty() ||
           !o.save_states.empty();
}

}  // namespace

std::optional<std::string> newcomer_hint(const RunOptions& o, bool at_a_terminal) {
    if (!at_a_terminal || makes_something(o)) return std::nullopt;
    if (o.program == "titlemenu")
        return "titlemenu waits for a person, and nothing is shown here: play it with --window, or feed it keys "
               "and clicks with --input FILE (brim help run)";
    return o.program + " plays with nothing shown here: watch it with --window, or keep it with --video FILE or "
                       "--gif FILE (brim help run)";
}

bool typed_at_a_terminal() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1; }

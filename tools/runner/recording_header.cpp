/*
 * Joins the run's options into one sentence ending in a command whose --input is the file being
 * recorded.
 */
#include "tools/runner/recording_header.h"

std::string recording_header(const RunOptions& o, bool window) {
    const std::string archive = o.archive.empty() ? "the sample archive" : "archive " + shown_word(o.archive);
    // Carries its own leading space, so that an empty one leaves no gap in the command.
    const std::string state = o.load_state.empty() ? "" : " --load-state " + shown_word(o.load_state);
    return "input to " + o.program + (window ? " at the window" : "") + (state.empty() ? "" : " from a machine state") +
           ", with " + archive + "; play it back with: brim run " + o.program +
           (o.archive.empty() ? "" : " --archive " + shown_word(o.archive)) + state + " --input " + shown_word(o.record);
}

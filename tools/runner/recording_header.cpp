/*
 * Builds one line that says what a recording was made with and ends in the command that replays
 * it, leaving out --archive when none was given.
 */
#include "tools/runner/recording_header.h"

std::string recording_header(const RunOptions& o, bool window) {
    const std::string archive = o.archive.empty() ? "the sample archive" : "archive " + shown_word(o.archive);
    return "input to " + o.program + (window ? " at the window" : "") + ", with " + archive +
           "; play it back with: brim run " + o.program + (o.archive.empty() ? "" : " --archive " + shown_word(o.archive)) +
           " --input " + shown_word(o.record);
}

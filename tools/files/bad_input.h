// The one kind of error for what a user gave brim that it cannot use: a file that cannot be read
// or written, a malformed file, an option with a bad value. It names the file (and line) or the
// option, and says what is wrong; brim prints it as `brim: SUBJECT: what is wrong` and ends with
// status 2, before the run when it can.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "host/exit_status.h"

class BadInput : public std::runtime_error {
public:
    // A NUL in the words (from a file's text) is shown as \x00, not the end of the message.
    BadInput(const std::string& subject, const std::string& what) : std::runtime_error(without_nul(subject + ": " + what)) {}

private:
    static std::string without_nul(std::string text);
};

// Prints the message of a BadInput (or of another error that names its file) as brim's one line.
int report_bad_input(const std::exception& e);

// "brim: LINE" on standard error, made safe for a terminal (host/quoted_word.h): every message
// that may hold outside input (a name, words from a file, DOSBox's lines) is said through it.
void say(std::string_view line);

// The one kind of error for what a user gave brim that it cannot use: a file that cannot be read
// or written, a malformed file, an option with a bad value. It names the file (and line) or the
// option, and says what is wrong; brim prints it as `brim: SUBJECT: what is wrong` and ends with
// status 2, before the run when it can.
#pragma once

#include <stdexcept>
#include <string>

#include "host/exit_status.h"

class BadInput : public std::runtime_error {
public:
    BadInput(const std::string& subject, const std::string& what) : std::runtime_error(subject + ": " + what) {}
};

// Prints the message of a BadInput (or of another error that names its file) as brim's one line.
int report_bad_input(const std::exception& e);

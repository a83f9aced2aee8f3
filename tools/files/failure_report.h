// What brim says when a command cannot go on, told apart by whose fault it is. An exception of the
// std::runtime_error family (BadInput, a file that cannot be read or written, a library that
// cannot be loaded) is about what brim was given or where it runs: one line naming the subject,
// status 2. Anything else (std::logic_error and its kin, std::bad_alloc, an exception that is no
// std::exception) is a fault of brim itself: "internal error: ...", a line asking for a report,
// status 70. So a bug never reads as the user's mistake.
#pragma once

#include <exception>
#include <string>

// Whether `e` is about what brim was given (status 2) rather than a fault of brim.
bool is_bad_input(const std::exception& e);

// Prints brim's lines for `e` and gives the status to end with.
int report_failure(const std::exception& e);

// The same for the exception being handled: call it inside catch (...).
int report_current_failure();

// "brim: internal error: WHAT" and the line asking for a report; EXIT_INTERNAL_ERROR.
int report_internal_error(const std::string& what);

// The line asking for a report alone, for a run whose summary has said "internal error: ...".
void ask_for_a_report();

// The words for the exception being handled, and whether it is bad input: for a run that ends
// with its summary line rather than a message of its own.
struct FailureWords {
    bool bad_input;
    std::string what;
};
FailureWords current_failure_words();

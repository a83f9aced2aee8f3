#include "tools/files/bad_input.h"

#include <iostream>

#include "host/quoted_word.h"

int report_bad_input(const std::exception& e) {
    // The message may hold a file's name or words from outside input: never raw to the terminal.
    std::cerr << "brim: " << terminal_safe(e.what()) << "\n";
    return EXIT_BAD_INPUT;
}

#include "tools/files/bad_input.h"

#include <iostream>

#include "host/quoted_word.h"

std::string BadInput::without_nul(std::string text) {
    for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at)) text.replace(at, 1, "\\x00");
    return text;
}

int report_bad_input(const std::exception& e) {
    // The message may hold a file's name or words from outside input: never raw to the terminal.
    say(e.what());
    return EXIT_BAD_INPUT;
}

void say(std::string_view line) { std::cerr << "brim: " << terminal_safe(line) << "\n"; }

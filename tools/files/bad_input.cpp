#include "tools/files/bad_input.h"

#include <iostream>

int report_bad_input(const std::exception& e) {
    std::cerr << "brim: " << e.what() << "\n";
    return EXIT_BAD_INPUT;
}

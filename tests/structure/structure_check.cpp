// structure_check ROOT: the house's rules over the source tree at ROOT (house_rules.h); one line per
// thing that breaks one, and status 1 if there is any.
#include <cstdio>

#include "tests/structure/house_rules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: structure_check ROOT\n");
        return 2;
    }
    const auto found = house::check_house(argv[1]);
    for (const house::Violation& v : found) std::printf("%s: %s: %s\n", v.rule.c_str(), v.where.c_str(), v.what.c_str());
    if (found.empty()) std::printf("structure_check: the house keeps its rules\n");
    return found.empty() ? 0 : 1;
}

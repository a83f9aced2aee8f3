// Where a linked program keeps its writable statics: the program object's data and bss, in sections
// of their own (cmake/program_object.cmake). A rewound run puts them back with the machine, as a
// DOS program's data lies in the memory a state holds.
#pragma once

#include <stdint.h>

#include <span>
#include <vector>

struct ProgramStatics {
    std::vector<std::span<uint8_t>> parts;
    bool known() const { return !parts.empty(); }
    size_t size() const {
        size_t n = 0;
        for (const auto part : parts) n += part.size();
        return n;
    }
};

// The statics' bytes as they stand, and put back. Under the address sanitizer the copy passes over
// the poisoned gaps it keeps between globals without looking at them.
std::vector<uint8_t> statics_bytes(const ProgramStatics& statics);
void put_statics_back(const ProgramStatics& statics, const std::vector<uint8_t>& bytes);

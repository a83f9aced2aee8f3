// What the page says of an archive file before it runs a program on it: brim's own count of the
// blocks that lie past the file's end, for one program (0 titlemenu, 1 animscene) or, with any other
// number, for both.
#include <emscripten.h>

#include <optional>
#include <string>

#include "archive/blocks_past_end.h"

namespace {

std::optional<brim::archive::Program> program_of(int program) {
    if (program == 0) return brim::archive::Program::Titlemenu;
    if (program == 1) return brim::archive::Program::Animscene;
    return std::nullopt;
}

}  // namespace

extern "C" {

// The line brim says of the file, or "" when it holds every block.
EMSCRIPTEN_KEEPALIVE const char* web_archive_check(const char* name, double size, int program) {
    static std::string line;
    line = brim::archive::blocks_past_end(name, static_cast<uint64_t>(size), program_of(program));
    return line.c_str();
}

EMSCRIPTEN_KEEPALIVE int web_archive_blocks_missing(double size, int program) {
    return static_cast<int>(brim::archive::blocks_past_end_count(static_cast<uint64_t>(size), program_of(program)));
}

EMSCRIPTEN_KEEPALIVE int web_archive_blocks_read(int program) {
    return static_cast<int>(brim::archive::blocks_read(program_of(program)));
}
}

// What the page says of an archive file before it runs a program on it, in brim's own words, for
// one program (0 titlemenu, 1 animscene) or, with any other number, for both:
//
//   web_archive_findings(bytes, size, program)  the check of `brim archive check` on the file's
//       bytes (size of them at bytes, in the module's memory): "" when every block the program
//       reads has the shape its reader needs; otherwise one line per finding, the lines joined by
//       "\n", each as brim says it after the file's name, e.g. "menu_sprite_directory (312 bytes
//       at 0x261686): 36 of its 39 entries reach past their pixel block of 14336 bytes (...)", or
//       the one line "not an archive of these programs: it ends before every one of the 29 blocks
//       titlemenu reads". The first line is what `brim run` refuses the archive with.
//   web_archive_check(name, size, program)      the one line brim says of blocks past the end of a
//       file of that size ("" when it holds them all).
//   web_archive_blocks_missing(size, program), web_archive_blocks_read(program)  how many blocks
//       lie past the end, and how many the program reads.
//
// The string a call returns lives until the next call.
#include <emscripten.h>

#include <optional>
#include <string>

#include "archive/archive_check.h"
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

EMSCRIPTEN_KEEPALIVE const char* web_archive_findings(const uint8_t* bytes, double size, int program) {
    static std::string lines;
    lines.clear();
    const std::span<const uint8_t> archive(bytes, static_cast<std::size_t>(size));
    for (const std::string& line : brim::archive::archive_findings(brim::archive::check_archive(archive, program_of(program))))
        lines += (lines.empty() ? "" : "\n") + line;
    return lines.c_str();
}

EMSCRIPTEN_KEEPALIVE int web_archive_blocks_missing(double size, int program) {
    return static_cast<int>(brim::archive::blocks_past_end_count(static_cast<uint64_t>(size), program_of(program)));
}

EMSCRIPTEN_KEEPALIVE int web_archive_blocks_read(int program) {
    return static_cast<int>(brim::archive::blocks_read(program_of(program)));
}
}

/*
 * Counts the layout's blocks that a file of a given size cannot hold whole, for one program or for
 * both, and words the result as one line. It works from the size alone and opens no file.
 */
#include "archive/blocks_past_end.h"

namespace brim::archive {

namespace {

bool read_by(const ArchiveBlock& b, std::optional<Program> program) {
    return !program || b.program == *program;
}

const char* reader(std::optional<Program> program) {
    if (!program) return "the programs";
    return *program == Program::Titlemenu ? "titlemenu" : "animscene";
}

}  // namespace

std::size_t blocks_read(std::optional<Program> program) {
    std::size_t n = 0;
    for (const ArchiveBlock& b : archive_blocks()) {
        if (read_by(b, program)) ++n;
    }
    return n;
}

std::size_t blocks_past_end_count(uint64_t size, std::optional<Program> program) {
    std::size_t missing = 0;
    for (const ArchiveBlock& b : archive_blocks()) {
        // A block ending exactly at the size still fits: scene_music ends at 1444630, so a file of
        // 1444629 bytes is the largest that lacks its last byte.
        if (read_by(b, program) && b.end() > size) ++missing;
    }
    return missing;
}

std::string blocks_past_end(const std::string& archive_path, uint64_t size, std::optional<Program> program) {
    const std::size_t missing = blocks_past_end_count(size, program);
    if (missing == 0) return {};
    return archive_path + ": " + std::to_string(size) + " bytes: " + std::to_string(missing) +
           (missing == 1 ? " block " : " blocks ") + reader(program) + (program ? " reads" : " read") +
           (missing == 1 ? " lies" : " lie") + " past its end";
}

}  // namespace brim::archive

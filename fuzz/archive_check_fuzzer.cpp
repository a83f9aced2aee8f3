// The archive check over blocks of any bytes: the input's first three bytes give where the file
// ends (in 256-byte steps, 0xFFFFFF: past every block), the rest fill the blocks whose readers need
// a shape (the sprite directories and the music whole, the headed images' 4-byte headers), in
// order of offset, over an archive of zeros. Every verdict must come back with a line, none may read outside the archive.
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "archive/archive_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brim::archive;
    if (size < 3) return 0;
    uint32_t end = 0;
    for (const ArchiveBlock& b : archive_blocks()) end = std::max(end, b.end());
    const uint32_t cut = uint32_t{data[0]} << 16 | uint32_t{data[1]} << 8 | data[2];
    std::vector<uint8_t> archive(std::min<uint64_t>(end, uint64_t{cut} * 256));
    size_t at = 3;
    for (const ArchiveBlock& b : archive_blocks()) {
        if (b.format != BlockFormat::SpriteDirectory && b.format != BlockFormat::Music && b.format != BlockFormat::HeadedImage)
            continue;
        const uint32_t length = b.format == BlockFormat::HeadedImage ? 4 : b.length;
        for (uint32_t i = 0; i < length && at < size; ++i, ++at)
            if (b.offset + i < archive.size()) archive[b.offset + i] = data[at];
    }
    for (const BlockVerdict& v : check_archive(archive))
        if (verdict_line(v).empty()) __builtin_trap();
    archive_findings(check_archive(archive, Program::Titlemenu));
    return 0;
}

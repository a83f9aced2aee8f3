/*
 * Turns a block layout into one zero-filled byte image and lets a callback write each block's
 * bytes into its place. The layout is checked first, so no two blocks handed to the callback share
 * bytes.
 */
#include "archive/archive_builder.h"

#include <algorithm>
#include <sstream>

namespace brim::archive {

namespace {

std::string describe(const ArchiveBlock& b) {
    std::ostringstream s;
    s << b.name << " (0x" << std::hex << std::uppercase << b.offset << "..0x" << b.end() << ")";
    return s.str();
}

}  // namespace

void check_layout(std::span<const ArchiveBlock> layout) {
    std::vector<const ArchiveBlock*> sorted;
    for (const ArchiveBlock& b : layout) {
        if (b.length == 0) {
            throw ArchiveError("block " + describe(b) + " is empty");
        }
        sorted.push_back(&b);
    }
    // Pointers are sorted, not blocks, so the caller's order stays as it was. Once sorted,
    // comparing neighbours is enough: if any two blocks overlap, some neighbouring pair does too.
    std::sort(sorted.begin(), sorted.end(),
              [](const ArchiveBlock* a, const ArchiveBlock* b) { return a->offset < b->offset; });
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // The end is exclusive, so a block may start exactly where the one before it ends.
        if (sorted[i]->offset < sorted[i - 1]->end()) {
            throw ArchiveError("blocks " + describe(*sorted[i - 1]) + " and " + describe(*sorted[i]) + " overlap");
        }
    }
}

std::vector<uint8_t> build_archive_image(std::span<const ArchiveBlock> layout, const BlockFiller& fill) {
    check_layout(layout);
    uint32_t size = 0;
    for (const ArchiveBlock& b : layout) {
        // The layout need not be sorted, so the largest end sets the size.
        size = std::max(size, b.end());
    }
    std::vector<uint8_t> image(size, 0);
    for (const ArchiveBlock& b : layout) {
        fill(b, std::span<uint8_t>(image).subspan(b.offset, b.length));
    }
    return image;
}

}  // namespace brim::archive

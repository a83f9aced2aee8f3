/*
 * Looks a block up by its exact, case-sensitive name; the first match in layout order wins.
 */
#include "archive/archive_layout.h"

#include <cstring>

namespace brim::archive {

const ArchiveBlock* find_block(std::span<const ArchiveBlock> layout, const char* name) {
    for (const ArchiveBlock& b : layout) {
        if (std::strcmp(b.name, name) == 0) {
            return &b;
        }
    }
    return nullptr;
}

}  // namespace brim::archive

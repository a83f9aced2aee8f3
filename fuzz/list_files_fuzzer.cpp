// The two list files of an unpack folder that `brim archive pack` reads: blocks.txt and a sheet's
// frames.txt. The first byte chooses which.
#include "fuzz/fuzz_file.h"
#include "archive/archive_builder.h"
#include "tools/archive/blocks_list.h"
#include "tools/archive/frames_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string path = fuzz_file(data + 1, size - 1, ".txt");
    try {
        if (data[0] & 1) brim::archive::read_frames_file(path);
        else brim::archive::read_blocks_list(path);
    } catch (const brim::archive::ArchiveError&) {
    }
    return 0;
}

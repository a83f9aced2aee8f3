/*
 * Splits a block at the offset rest_start gives and moves the bytes from there on to or from a
 * side file. Unpacking skips the file when those bytes are all zero, and packing accepts only a
 * file of exactly the missing length.
 */
#include "tools/archive/rest_files.h"

#include <algorithm>

#include "archive/archive_builder.h"
#include "tools/archive/binary_file.h"

namespace brim::archive {

namespace {
constexpr std::size_t PICTURE_BYTES = 320 * 112;
}  // namespace

std::size_t rest_start(const ArchiveBlock& block) {
    switch (block.format) {
        // The minimum keeps a block shorter than 35840 bytes from giving a start past its end; one
        // of 35844 bytes has a rest of 4.
        case BlockFormat::Picture: return std::min<std::size_t>(PICTURE_BYTES, block.length);
        case BlockFormat::SpritePixels: return 0;
        default: return block.length;
    }
}

std::string rest_file_name(const ArchiveBlock& block, const std::string& beside) {
    return (beside.empty() ? std::string() : beside + "/") + block.name + ".rest.bin";
}

std::string unpack_rest(std::span<const uint8_t> rest, const FolderRef& folder, const std::string& name) {
    // An empty rest passes this test too, so it leaves no file.
    if (std::all_of(rest.begin(), rest.end(), [](uint8_t b) { return b == 0; })) return {};
    write_binary_file(FolderFile(folder, name), rest);
    return name;
}

void pack_rest(const ArchiveBlock& block, const FolderFile& file, std::span<uint8_t> bytes) {
    const std::size_t start = rest_start(block);
    const std::size_t want = block.length - start;
    if (want == 0) {
        throw ArchiveError(file.shown() + ": " + block.name + " has no bytes that its own file does not hold");
    }
    // Asking for one byte more than wanted lets a file that is too long be told from one that
    // fits.
    const std::vector<uint8_t> rest = read_binary_file(file, want + 1);
    if (rest.size() != want) {
        throw ArchiveError(file.shown() + ": holds " + (rest.size() > want ? "more than " : "") +
                           std::to_string(std::min(rest.size(), want)) + " bytes; the rest of " + block.name + " is " +
                           std::to_string(want));
    }
    std::copy(rest.begin(), rest.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace brim::archive

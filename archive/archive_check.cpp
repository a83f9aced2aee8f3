/*
 * Runs over the layout table, reads each chosen block through a caller's read function and records
 * one verdict per block, in table order. A block the file cuts short gets a verdict about its
 * length alone, while a whole one goes to shape_problem, which picks the test by the block's
 * format. Throughout, an empty string means no problem, and that is what holds() tests. The
 * verdicts then become text, one line per failing block, or a single line when none of the blocks
 * lies whole in the file.
 */
#include "archive/archive_check.h"

#include <algorithm>
#include <cstdio>

#include "archive/image_codecs.h"
#include "host/music/imf_block.h"
#include "titlemenu/menu_layout.h"

namespace brim::archive {

namespace {

constexpr std::size_t SPRITE_ENTRY_BYTES = 8;
constexpr uint32_t PAGE_WIDTH = 328;  // a page row, the hidden columns included
constexpr uint32_t PAGE_HEIGHT = 200;
constexpr uint32_t HEIGHT_MAX = 255;  // only the height word's low byte is used

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

// Without a program the filter lets both programs' blocks through.
bool read_by(const ArchiveBlock& b, std::optional<Program> program) { return !program || b.program == *program; }

// Both callers have found the block cut short, so size is below b.end(). The first test also keeps
// the unsigned subtraction from wrapping: a block at 5000 in a file of 6000 bytes gives 1000, one
// in a file of 4000 bytes is reported as wholly outside.
std::string past_end(const ArchiveBlock& b, uint64_t size) {
    if (b.offset >= size) return "lies past the end of the file (" + std::to_string(size) + " bytes)";
    return "the file ends " + std::to_string(size - b.offset) + " bytes into it";
}

// The length of the sprite pixel block that a directory's entries point into: that program's.
uint32_t pixel_block_length(const ArchiveBlock& directory) {
    // The first match is enough: the title menu's sprite pixel blocks share one length, and the
    // scene has a single one. With no match the length is 0, and then an entry that has pixels
    // counts as outside.
    for (const ArchiveBlock& b : archive_blocks())
        if (b.format == BlockFormat::SpritePixels && b.program == directory.program) return b.length;
    return 0;
}

// Counts the entries whose pixels run past the block but describes just the first, so a directory
// full of noise still gives one line.
std::string sprite_directory_problem(const ArchiveBlock& b, std::span<const uint8_t> bytes) {
    const uint32_t pixels = pixel_block_length(b);
    const std::size_t entries = bytes.size() / SPRITE_ENTRY_BYTES;
    std::size_t outside = 0;
    std::string first;
    for (std::size_t n = 0; n < entries; ++n) {
        const uint8_t* e = bytes.data() + n * SPRITE_ENTRY_BYTES;
        // The start is a little-endian 16-bit word and each side at most 255, so the sum below
        // stays far inside 32 bits. In the scene's block of 37967 bytes, a 32 x 40 entry from byte
        // 37000 ends at 38280 and is outside.
        const uint32_t start = static_cast<uint32_t>(e[0] | e[1] << 8);
        const uint32_t width = e[4], height = e[5];
        // An empty sprite draws nothing and reads no pixel, wherever it points.
        if (width * height == 0 || start + width * height <= pixels) continue;
        if (outside++ == 0)
            first = "entry " + std::to_string(n) + ", " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels from byte " + std::to_string(start);
    }
    if (outside == 0) return {};
    return std::to_string(outside) + " of its " + std::to_string(entries) + " entries reach past their pixel block of " +
           std::to_string(pixels) + " bytes (the first: " + first + ")";
}

// Where the title menu draws the image: its buttons in a row, an information screen at the
// picture band's top.
struct Place {
    uint32_t x, y;
};
Place image_place(const ArchiveBlock& b) {
    // Buttons are told from information screens by block length, since both have the same format.
    // A button's index then selects its column.
    if (b.length == BUTTON_IMAGE_BYTES)
        return {static_cast<uint32_t>(menu_button_left(b.index)), static_cast<uint32_t>(MENU_BUTTON_TOP)};
    return {0, static_cast<uint32_t>(INFO_IMAGE_TOP)};
}

// Tests run from the header outwards: the sizes themselves, then the bytes they need, then the
// place on the page. The first failure is returned, and each later test relies on the earlier ones
// having passed.
std::string headed_image_problem(const ArchiveBlock& b, std::span<const uint8_t> bytes) {
    const ImageSize size = headed_image_header(bytes);
    const uint32_t width = static_cast<uint32_t>(size.width), height_word = static_cast<uint32_t>(size.height);
    const uint32_t rows = height_word & 0xFF;
    const std::string said = "its header says " + std::to_string(width) + " x " + std::to_string(height_word) + " pixels";
    // Needs its own test, because 0 would pass as a multiple of 4.
    if (width == 0) return said + "; the width is 0";
    if (width % 4 != 0) return said + "; the width must be a multiple of 4";
    if (height_word == 0 || height_word > HEIGHT_MAX) return said + "; the height must be 1 to 255";
    // Computed in 64 bits so that a large width cannot wrap. An 80 x 30 image needs 4 + 2400 =
    // 2404 bytes; a longer block is accepted.
    const uint64_t needs = HEADED_IMAGE_HEADER_BYTES + uint64_t{width} * rows;
    if (needs > b.length)
        return said + ", " + std::to_string(needs) + " bytes with the header, more than the block's " +
               std::to_string(b.length);
    const Place at = image_place(b);
    if (at.x + width > PAGE_WIDTH || at.y + rows > PAGE_HEIGHT)
        return said + "; drawn at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               ") it would reach past the screen's " + std::to_string(PAGE_WIDTH) + " x " + std::to_string(PAGE_HEIGHT);
    return {};
}

std::string shape_problem(const ArchiveBlock& b, std::span<const uint8_t> bytes) {
    switch (b.format) {
    case BlockFormat::SpriteDirectory: return sprite_directory_problem(b, bytes);
    case BlockFormat::HeadedImage: return headed_image_problem(b, bytes);
    case BlockFormat::Music:
        // A null result means the piece is accepted; otherwise the returned text becomes the end
        // of the message.
        if (const char* problem = brim::music::imf_block_problem(bytes)) return std::string("not a piece the player takes: ") + problem;
        return {};
    case BlockFormat::Palette:         // whole is all a palette needs: any byte is a colour
    case BlockFormat::Picture:         // and any byte a pixel
    case BlockFormat::PictureBlock:
    case BlockFormat::SpritePixels: return {};
    }
    return {};
}

}  // namespace

// Each verdict points into the static layout table, so it stays valid after the archive bytes are
// gone.
std::vector<BlockVerdict> check_archive(uint64_t size, const ArchiveRead& read, std::optional<Program> program) {
    std::vector<BlockVerdict> verdicts;
    std::vector<uint8_t> bytes;
    for (const ArchiveBlock& b : archive_blocks()) {
        if (!read_by(b, program)) continue;
        if (b.end() > size) {
            verdicts.push_back({&b, past_end(b, size), true});
            continue;
        }
        // One buffer serves all blocks, resized to the exact block length because the shape tests
        // take their sizes from it.
        bytes.assign(b.length, 0);
        const std::size_t got = read(b.offset, bytes);
        if (got < b.length) {  // the file shrank under us
            // The bytes that did arrive give the real end of the file, so offset + got stands in
            // for the size passed in.
            verdicts.push_back({&b, past_end(b, b.offset + got), true});
            continue;
        }
        verdicts.push_back({&b, shape_problem(b, bytes), false});
    }
    return verdicts;
}

std::vector<BlockVerdict> check_archive(std::span<const uint8_t> archive, std::optional<Program> program) {
    return check_archive(
        archive.size(),
        [archive](uint64_t offset, std::span<uint8_t> out) {
            // Guards the subtraction below, which would wrap for an offset beyond the end. The
            // lambda holds a view of the archive, used just during this call.
            if (offset >= archive.size()) return std::size_t{0};
            const auto n = static_cast<std::size_t>(std::min<uint64_t>(out.size(), archive.size() - offset));
            std::copy_n(archive.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
            return n;
        },
        program);
}

std::string verdict_line(const BlockVerdict& v) {
    const ArchiveBlock& b = *v.block;
    return std::string(b.name) + " (" + std::to_string(b.length) + " bytes at " + hex(b.offset) +
           "): " + (v.holds() ? "has the shape its reader needs" : v.problem);
}

std::vector<std::string> archive_findings(const std::vector<BlockVerdict>& verdicts) {
    // The emptiness test matters: all_of is true for an empty list, and front() below needs an
    // element.
    const bool none_inside =
        !verdicts.empty() && std::all_of(verdicts.begin(), verdicts.end(), [](const BlockVerdict& v) { return v.past_end; });
    if (none_inside) {
        const Program first = verdicts.front().block->program;
        // The wording names one program if all verdicts belong to it, and speaks of both
        // otherwise.
        const bool one = std::all_of(verdicts.begin(), verdicts.end(), [first](const BlockVerdict& v) { return v.block->program == first; });
        const std::string readers = !one ? "the programs read" : first == Program::Titlemenu ? "titlemenu reads" : "animscene reads";
        return {"not an archive of these programs: it ends before every one of the " + std::to_string(verdicts.size()) +
                " blocks " + readers};
    }
    std::vector<std::string> lines;
    for (const BlockVerdict& v : verdicts)
        if (!v.holds()) lines.push_back(verdict_line(v));
    return lines;
}

}  // namespace brim::archive

/*
 * Turns one block of the archive into an editable file and back. On the way out the block's format
 * picks the form, and a headed image or music piece that does not fit its form goes to a .bin file
 * with a note saying why. On the way in the file's extension picks the reader. Each reader
 * finishes its checks before it touches the caller's buffer, so a throw leaves the block's old
 * bytes as they were.
 */
#include "host/quoted_word.h"
#include "tools/archive/block_files.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "host/music/imf_block.h"
#include "host/imf_format.h"
#include "archive/archive_builder.h"
#include "tools/archive/binary_file.h"
#include "archive/image_codecs.h"
#include "tools/archive/indexed_png.h"
#include "tools/archive/rest_files.h"
#include "archive/unpacked_layout.h"
#include "tools/archive/unpacked_png.h"

namespace brim::archive {

namespace {

// One byte for each pixel, 35840 in all. A picture block of 35844 bytes thus has four that its PNG
// cannot hold; they go to the rest file, and packing the PNG leaves them alone.
constexpr std::size_t PICTURE_BYTES = 320 * 112;

FolderFile joined(const FolderRef& folder, const std::string& name) { return FolderFile(folder, name); }

std::string size_text(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

const char* format_name(BlockFormat format) {
    switch (format) {
        case BlockFormat::Palette: return "a palette";
        case BlockFormat::Picture: return "a picture";
        case BlockFormat::PictureBlock: return "a picture with its palette";
        case BlockFormat::HeadedImage: return "a headed image";
        case BlockFormat::SpriteDirectory: return "a sprite directory";
        case BlockFormat::SpritePixels: return "a sprite pixel block";
        case BlockFormat::Music: return "a music piece";
    }
    return "a block";
}

// `pixels` must hold width * height colour numbers and `palette` 768 bytes, or write_indexed_png
// throws. `rest` comes back empty; a caller whose block has more bytes fills it in.
UnpackedFile write_png_of(const ArchiveBlock& block, const FolderRef& folder, int width, int height,
                          std::span<const uint8_t> pixels, std::span<const uint8_t> palette, int scale = 1) {
    const std::string name = std::string(block.name) + ".png";
    write_indexed_png(joined(folder, name), width, height, pixels, palette, scale);
    return {name, {}, {}};
}

UnpackedFile unpack_headed_image(const ArchiveBlock& block, std::span<const uint8_t> bytes,
                                 std::span<const uint8_t> palette, const FolderRef& folder) {
    const ImageSize want = image_size(block);
    const ImageSize header = headed_image_header(bytes);
    // Packing takes a PNG only at the layout's size, so an image whose header says another size
    // could not come back from one. Its raw bytes can.
    if (header.width != want.width || header.height != want.height) {
        return unpack_raw_block(block, bytes, folder,
                                "its header says " + size_text(header.width, header.height) + ", not " +
                                    size_text(want.width, want.height));
    }
    return write_png_of(block, folder, want.width, want.height, headed_image_pixels(bytes), palette);
}

UnpackedFile unpack_music(const ArchiveBlock& block, std::span<const uint8_t> bytes, const FolderRef& folder) {
    const auto commands = music::imf_commands(bytes);
    if (!commands) {
        return unpack_raw_block(block, bytes, folder, "not an OPL2 piece with a length word");
    }
    // The zero tail only pads the piece to the block's length; a tail of anything else is kept.
    std::span<const uint8_t> piece = bytes.first(IMF_HEADER_BYTES + commands->size());
    const auto tail = bytes.subspan(piece.size());
    // pack_music fills the space behind a short piece with zeros, so a zero tail can be left out
    // and still come back. One nonzero byte there would be lost that way, so the file then takes
    // the whole block, which is just short enough for pack_music to accept.
    if (std::any_of(tail.begin(), tail.end(), [](uint8_t b) { return b != 0; })) {
        piece = bytes;
    }
    const std::string name = std::string(block.name) + ".imf";
    write_binary_file(joined(folder, name), piece);
    return {name, {}, {}};
}

// The callers copy the picture into the block with no length check of their own, so the size check
// here is what keeps them inside it.
PalettePng read_picture(const ArchiveBlock& block, const FolderFile& file, std::span<const uint8_t> palette) {
    const std::string path = file.shown();
    PalettePng png = read_png_in_palette(file, palette, false);
    const ImageSize want = image_size(block);
    if (png.width != want.width || png.height != want.height) {
        throw ArchiveError(path + ": is " + size_text(png.width, png.height) + "; " + block.name + " must be " +
                           size_text(want.width, want.height));
    }
    return png;
}

void pack_png(const ArchiveBlock& block, const FolderFile& file, std::span<uint8_t> out,
              std::span<const uint8_t> palette) {
    const std::string path = file.shown();
    switch (block.format) {
        case BlockFormat::Picture: {
            const PalettePng png = read_picture(block, file, palette);
            std::copy(png.pixels.begin(), png.pixels.end(), out.begin());
            return;
        }
        case BlockFormat::PictureBlock: {
            // An indexed PNG brings its palette; any other is drawn in the one the block holds.
            const std::vector<uint8_t> own(out.begin() + PICTURE_BYTES, out.begin() + PICTURE_BYTES + PALETTE_BYTES);
            const PalettePng png = read_picture(block, file, own);
            // The scene's sprites are drawn in the picture's palette too, so every entry counts.
            if (png.palette.size() != PALETTE_BYTES) {
                // Three bytes make a colour: a PNG saved with 16 colours arrives with 48 bytes and
                // is refused, as the other 240 entries would have no value.
                throw ArchiveError(path + ": has a palette of " + std::to_string(png.palette.size() / 3) +
                                   " colours; " + block.name + " needs all 256 (save it without trimming the palette)");
            }
            std::copy(png.pixels.begin(), png.pixels.end(), out.begin());
            std::copy(png.palette.begin(), png.palette.end(), out.begin() + PICTURE_BYTES);
            return;
        }
        case BlockFormat::HeadedImage: {
            const PalettePng png = read_picture(block, file, palette);
            const std::vector<uint8_t> image = headed_image_block(png.width, png.height, png.pixels);
            std::copy(image.begin(), image.end(), out.begin());
            return;
        }
        case BlockFormat::Palette: {
            // The colours come from the squares as drawn, not from the PNG's own palette, so an
            // editor may reorder or drop palette entries without changing the result.
            const RgbPng png = read_rgb_png(file);
            const SwatchColours colours = palette_from_swatch(png.width, png.height, png.rgb);
            if (!colours.problem.empty()) {
                throw ArchiveError(path + ": " + colours.problem);
            }
            std::copy(colours.palette.begin(), colours.palette.end(), out.begin());
            return;
        }
        default:
            throw ArchiveError(path + ": a PNG file cannot hold " + block.name + " (" + format_name(block.format) +
                               "); give its .bin file");
    }
}

void pack_music(const ArchiveBlock& block, const FolderFile& file, std::span<uint8_t> out) {
    const std::string path = file.shown();
    // Asking for one byte more than fits shows a file that is too long without reading all of it:
    // for a block of 3589 bytes, getting 3590 means too long.
    const std::vector<uint8_t> bytes = read_binary_file(file, block.length + 1);
    if (bytes.size() > block.length) {
        throw ArchiveError(path + ": is longer than the " + std::to_string(block.length) + " bytes of " + block.name);
    }
    if (!music::imf_commands(bytes)) {
        throw ArchiveError(path + ": is not a piece the host can play (a length word, then whole 4-byte commands " +
                           "that wait somewhere before the last)");
    }
    // A piece may be shorter than the block. Without this, the end of the old piece still in `out`
    // would stay behind the new one.
    std::fill(out.begin(), out.end(), 0);
    std::copy(bytes.begin(), bytes.end(), out.begin());
}

void pack_raw(const ArchiveBlock& block, const FolderFile& file, std::span<uint8_t> out) {
    const std::string path = file.shown();
    const std::vector<uint8_t> bytes = read_binary_file(file, block.length + 1);
    if (bytes.size() != block.length) {
        // The read stopped at block.length + 1, so the full size of a longer file is not known.
        // For a block of 768 bytes, a file of 1000 "holds more than 768 bytes" and one of 700
        // "holds 700 bytes".
        throw ArchiveError(path + ": holds " + (bytes.size() > block.length ? "more than " : "") +
                           std::to_string(std::min<std::size_t>(bytes.size(), block.length)) + " bytes; " + block.name +
                           " is " + std::to_string(block.length));
    }
    std::copy(bytes.begin(), bytes.end(), out.begin());
}

}  // namespace

// `bytes` must be the whole block: the fixed slices below are cut without a check of its length.
UnpackedFile unpack_block(const ArchiveBlock& block, std::span<const uint8_t> bytes, std::span<const uint8_t> palette,
                          const FolderRef& folder) {
    switch (block.format) {
        case BlockFormat::Picture: {
            UnpackedFile file = write_png_of(block, folder, 320, 112, bytes.first(PICTURE_BYTES), palette);
            file.rest = unpack_rest(bytes.subspan(rest_start(block)), folder, rest_file_name(block));
            return file;
        }
        case BlockFormat::PictureBlock:
            return write_png_of(block, folder, 320, 112, bytes.first(PICTURE_BYTES),
                                bytes.subspan(PICTURE_BYTES, PALETTE_BYTES));
        case BlockFormat::HeadedImage: return unpack_headed_image(block, bytes, palette, folder);
        case BlockFormat::Palette: {
            // The palette is drawn as a picture of itself: pixels numbered 0 to 255 in the block's
            // own colours. Entry 35 lands in row 2, column 3, both counted from 0.
            std::vector<uint8_t> entries(256);
            std::iota(entries.begin(), entries.end(), 0);
            return write_png_of(block, folder, 16, 16, entries, bytes, SWATCH_CELL);
        }
        case BlockFormat::Music: return unpack_music(block, bytes, folder);
        // Raw bytes are the normal form of these two here, so their note stays empty.
        case BlockFormat::SpriteDirectory:
        case BlockFormat::SpritePixels: break;
    }
    return unpack_raw_block(block, bytes, folder, {});
}

UnpackedFile unpack_raw_block(const ArchiveBlock& block, std::span<const uint8_t> bytes, const FolderRef& folder,
                              std::string note) {
    const std::string name = std::string(block.name) + ".bin";
    write_binary_file(joined(folder, name), bytes);
    return {name, std::move(note), {}};
}

void pack_block(const ArchiveBlock& block, const FolderFile& file, std::span<uint8_t> out,
                std::span<const uint8_t> palette) {
    const std::string path = file.shown();
    const std::string extension = std::filesystem::path(file.name).extension().string();
    // Raw bytes suit every format, so this form is tested first and only the length must match.
    // Extensions are compared exactly: ".PNG" ends in the error below.
    if (extension == ".bin") {
        pack_raw(block, file, out);
    } else if (extension == ".png") {
        pack_png(block, file, out, palette);
    } else if (extension == ".imf" && block.format == BlockFormat::Music) {
        pack_music(block, file, out);
    } else {
        throw ArchiveError(path + ": " + block.name + " (" + format_name(block.format) + ") cannot be read from " +
                           (extension.empty() ? std::string("a file without an extension") : "a " + quoted_word(extension) + " file") +
                           " (.png, .bin or .imf)");
    }
}

}  // namespace brim::archive

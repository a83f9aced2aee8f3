/*
 * Takes a sprite sheet apart into one PNG per directory entry plus a text list, and puts it
 * together again. Unpacking relies on sheet_problem having found nothing, since it indexes the
 * pixel blocks without checking again. Packing loads every frame first, then fills the pixel
 * blocks, and writes the directory last because laying out a block afresh changes the offsets its
 * entries hold. Both directions treat a directory entry as eight bytes and match frames to entries
 * by position.
 */
#include "tools/archive/sheet_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "archive/archive_builder.h"
#include "tools/archive/frames_file.h"
#include "tools/archive/rest_files.h"
#include "archive/sprite_sheet_blocks.h"
#include "tools/archive/unpacked_png.h"

namespace brim::archive {

namespace {

constexpr std::size_t ENTRY_BYTES = 8;
constexpr const char* LIST_NAME = "frames.txt";

// A missing name is a logic_error and not an ArchiveError: the names come from the sheet
// descriptions, not from the user's files.
const ArchiveBlock& block_named(const char* name) {
    const ArchiveBlock* b = find_block(archive_blocks(), name);
    if (!b) {
        throw std::logic_error(std::string("sprite sheet block ") + name + " is not in the archive layout");
    }
    return *b;
}

// A template so that unpacking can pass read-only bytes and packing writable ones. The block must
// lie inside `archive`, as subspan does not check it.
template <typename Byte>
std::span<Byte> bytes_of(const ArchiveBlock& block, std::span<Byte> archive) {
    return archive.subspan(block.offset, block.length);
}

// Pads to two digits and grows beyond them: 5 gives frame_05.png, 123 gives frame_123.png.
std::string frame_file_name(std::size_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%02zu.png", n);
    return name;
}

struct LoadedFrame {
    SheetEntry entry;
    SpriteFrame sprite;  // width and height 0 for an entry without pixels
};

SpriteFrame load_frame_png(const FolderFile& file, std::span<const uint8_t> palette) {
    const std::string path = file.shown();
    // With `true`, fully transparent pixels of a non-indexed PNG become colour 0.
    PalettePng png = read_png_in_palette(file, palette, true);
    // Must come before the casts below: the directory has one byte for each side, and a width of
    // 256 would turn into 0, which marks an entry without pixels.
    if (png.width > 255 || png.height > 255) {
        throw ArchiveError(path + ": is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                           "; a sprite frame is at most 255x255");
    }
    SpriteFrame f;
    f.width = static_cast<uint8_t>(png.width);
    f.height = static_cast<uint8_t>(png.height);
    f.pixels = std::move(png.pixels);
    return f;
}

std::size_t pixel_count(const SpriteFrame& f) { return std::size_t{f.width} * f.height; }

// The frame's pixels column by column from `at`, as the blit reads them.
void put_columns(const SpriteFrame& f, std::span<uint8_t> block, std::size_t at, std::vector<bool>* written,
                 bool* clash) {
    // Turns the PNG's row order into column order. In a frame 2 wide and 3 high, the pixel at
    // column 1, row 0 is read from index 1 and lands at `at` + 3. The caller has made sure that
    // the whole frame fits.
    for (std::size_t col = 0; col < f.width; ++col) {
        for (std::size_t row = 0; row < f.height; ++row, ++at) {
            const uint8_t value = f.pixels[row * f.width + col];
            // Only place_where_they_are passes `written` and `clash`; a fresh layout has no
            // overlaps to look for.
            if (written) {
                *clash = *clash || ((*written)[at] && block[at] != value);
                (*written)[at] = true;
            }
            block[at] = value;
        }
    }
}

// Every frame at its pixel_offset, if they all fit there and overlap only where their pixels
// agree (entries may share pixels). Bytes no frame covers keep their value.
bool place_where_they_are(std::span<LoadedFrame> frames, std::span<uint8_t> block) {
    // Works on a copy, so a failed attempt leaves the block as it was.
    std::vector<uint8_t> placed(block.begin(), block.end());
    std::vector<bool> written(block.size());
    bool clash = false;
    for (const LoadedFrame& f : frames) {
        if (pixel_count(f.sprite) == 0) {
            continue;
        }
        // put_columns does no bounds check of its own, so this must precede it. A frame that ends
        // exactly at the block's end fits.
        if (f.entry.pixel_offset + pixel_count(f.sprite) > block.size()) {
            return false;
        }
        put_columns(f.sprite, placed, f.entry.pixel_offset, &written, &clash);
    }
    if (clash) {
        return false;
    }
    std::copy(placed.begin(), placed.end(), block.begin());
    return true;
}

// Packs the frames one after another in entry order. Frames that shared pixels before each get
// their own copy here, so the total can exceed what the old layout used.
void lay_out_afresh(std::span<LoadedFrame> frames, std::span<uint8_t> block, const ArchiveBlock& b,
                    const std::string& list_path) {
    std::size_t need = 0;
    for (const LoadedFrame& f : frames) {
        need += pixel_count(f.sprite);
    }
    // Checked before anything is cleared, so a sheet that is too big throws with the block
    // untouched.
    if (need > block.size()) {
        throw ArchiveError(list_path + ": the frames of " + b.name + " need " + std::to_string(need) +
                           " bytes of pixels; the block holds " + std::to_string(block.size()));
    }
    // Clears old pixels and rest bytes alike; whatever follows the last frame stays zero.
    std::fill(block.begin(), block.end(), 0);
    std::size_t at = 0;
    for (LoadedFrame& f : frames) {
        if (pixel_count(f.sprite) == 0) {
            continue;  // an entry without pixels keeps its offset; nothing reads there
        }
        // Frames of 100 and 50 bytes start at 0 and 100. The new offset is stored in the caller's
        // frame, from where put_entry later writes it to the directory.
        f.entry.pixel_offset = static_cast<uint16_t>(at);
        put_columns(f.sprite, block, at, nullptr, nullptr);
        at += pixel_count(f.sprite);
    }
}

// The offset goes low byte first: 0x1234 is stored as 0x34, 0x12. Width and height come from the
// loaded PNG, the other fields from the list. The order must match what unpack_sheet and
// sheet_problem read.
void put_entry(std::span<uint8_t> directory, std::size_t n, const LoadedFrame& f) {
    uint8_t* e = directory.data() + n * ENTRY_BYTES;
    e[0] = static_cast<uint8_t>(f.entry.pixel_offset);
    e[1] = static_cast<uint8_t>(f.entry.pixel_offset >> 8);
    e[2] = f.entry.offset_x;
    e[3] = f.entry.offset_y;
    e[4] = f.sprite.width;
    e[5] = f.sprite.height;
    e[6] = f.entry.mirrored_offset_x;
    e[7] = f.entry.reserved;
}

std::string sheet_heading(const SheetDescription& sheet) {
    std::string text = std::string("The SpriteEntry records of ") + sheet.directory_block +
                       ". Each frame's PNG gives its width, height and\npixels (colour 0 is transparent); '-' is an "
                       "entry without pixels. pixel_offset is where the pixels\nstart in their block: kept while the "
                       "block's frames still fit there, else the block is laid\nout afresh. The pixel blocks:\n";
    for (const SheetPart& p : sheet.parts) {
        // The last entry is inclusive: a part starting at 4 with 3 entries is shown as "frames
        // 4..6".
        const int last = p.first_entry + p.entry_count - 1;
        text += "  frame" + std::string(p.entry_count > 1 ? "s " : " ") + std::to_string(p.first_entry) +
                (p.entry_count > 1 ? ".." + std::to_string(last) : std::string()) + " in " + p.pixel_block + "\n";
    }
    return text;
}

}  // namespace

std::string sheet_problem(const SheetDescription& sheet, std::span<const uint8_t> archive) {
    const ArchiveBlock& dir_block = block_named(sheet.directory_block);
    // All blocks are checked against the archive's size before the directory is read, because
    // bytes_of and the entry checks below depend on it.
    for (const SheetPart& part : sheet.parts) {
        if (block_named(part.pixel_block).end() > archive.size()) {
            return std::string("its pixel block ") + part.pixel_block + " reaches past the end of the archive";
        }
    }
    if (dir_block.end() > archive.size()) {
        return "it reaches past the end of the archive";
    }
    const std::span<const uint8_t> directory = bytes_of(dir_block, archive);
    for (std::size_t n = 0; n < directory.size() / ENTRY_BYTES; ++n) {
        const uint8_t* e = directory.data() + n * ENTRY_BYTES;
        const SheetPart* part = part_of_entry(sheet, n);
        const std::size_t start = e[0] | e[1] << 8;
        // Both sides zero means an entry without pixels; just one zero is a contradiction. Ruling
        // that out lets unpack_sheet test the width alone.
        if ((e[4] == 0) != (e[5] == 0)) {
            return "entry " + std::to_string(n) + " is " + std::to_string(e[4]) + " wide and " + std::to_string(e[5]) +
                   " high";
        }
        // An entry that belongs to no part is refused even when it has no pixels. For the rest, a
        // 10x10 frame at 900 in a block of 1000 bytes ends exactly at 1000 and passes; 10x11 does
        // not.
        if (!part || (e[4] != 0 && start + std::size_t{e[4]} * e[5] > block_named(part->pixel_block).length)) {
            return "the pixels of entry " + std::to_string(n) + " reach past " +
                   (part ? part->pixel_block : "its block");
        }
    }
    return {};
}

UnpackedSheet unpack_sheet(const SheetDescription& sheet, std::span<const uint8_t> archive,
                           std::span<const uint8_t> palette, const FolderRef& folder) {
    // Made beneath the folder and opened from it: a link planted as the sheet's folder is refused.
    const FolderRef sheet_folder = std::make_shared<const Folder>(folder->sub(sheet.folder, true));
    const std::span<const uint8_t> directory = bytes_of(block_named(sheet.directory_block), archive);
    std::vector<SheetEntry> entries;
    for (std::size_t n = 0; n < directory.size() / ENTRY_BYTES; ++n) {
        const std::span<const uint8_t> record = directory.subspan(n * ENTRY_BYTES, ENTRY_BYTES);
        SheetEntry e{{}, record[2], record[3], record[6], static_cast<uint16_t>(record[0] | record[1] << 8), record[7]};
        if (record[4] != 0) {
            const ArchiveBlock& pixels = block_named(part_of_entry(sheet, n)->pixel_block);
            // The one record is passed as a directory of its own, so its frame is the first and
            // only one wanted.
            const SpriteFrame f = unpack_sprite_sheet(record, bytes_of(pixels, archive)).at(0);
            // Numbered by directory entry, so entries without pixels leave gaps in the file names.
            e.file = frame_file_name(n);
            write_transparent_png(FolderFile(sheet_folder, e.file), f.width, f.height, f.pixels, palette);
        }
        // Entries without pixels are listed too, with an empty file name; pack_sheet needs one
        // line for every record.
        entries.push_back(std::move(e));
    }
    const std::filesystem::path list = std::filesystem::path(sheet.folder) / LIST_NAME;
    write_frames_file(FolderFile(sheet_folder, LIST_NAME), sheet_heading(sheet), entries);
    UnpackedSheet unpacked{list.string(), {}};
    // What no frame covers of each pixel block goes beside the frames, if it is not all zero.
    for (const SheetPart& part : sheet.parts) {
        const ArchiveBlock& b = block_named(part.pixel_block);
        // A copy, since the frames' pixels are blanked in it and the archive is read-only. What
        // remains after the loop is just the bytes no frame covers.
        std::vector<uint8_t> rest(bytes_of(b, archive).begin(), bytes_of(b, archive).end());
        for (std::size_t n = part.first_entry; n < std::size_t{part.first_entry} + part.entry_count; ++n) {
            const uint8_t* e = directory.data() + n * ENTRY_BYTES;
            const std::size_t start = e[0] | e[1] << 8;
            std::fill_n(rest.begin() + static_cast<std::ptrdiff_t>(start), std::size_t{e[4]} * e[5], 0);
        }
        // No folder is put before the name here because sheet_folder is already the sheet's own;
        // the path recorded below adds it, to be relative to the top folder.
        const std::string name = unpack_rest(rest, sheet_folder, rest_file_name(b));
        if (!name.empty()) unpacked.rests[b.name] = (std::filesystem::path(sheet.folder) / name).string();
    }
    return unpacked;
}

void pack_sheet(const SheetDescription& sheet, const FolderFile& list, std::span<uint8_t> archive,
                std::span<const uint8_t> palette, std::vector<std::string>& notes) {
    const std::string list_path = list.shown();
    const ArchiveBlock& dir_block = block_named(sheet.directory_block);
    const std::size_t count = dir_block.length / ENTRY_BYTES;
    const std::vector<SheetEntry> entries = read_frames_file(list);
    // Lines are matched to directory entries by position, so a missing or extra line would shift
    // the frames after it.
    if (entries.size() != count) {
        throw ArchiveError(list_path + ": lists " + std::to_string(entries.size()) + " frames; " +
                           sheet.directory_block + " holds " + std::to_string(count));
    }
    std::vector<LoadedFrame> frames;
    // Every PNG is read before the archive is touched, so a bad picture throws with the archive's
    // bytes unchanged.
    for (const SheetEntry& e : entries) {
        frames.push_back({e, e.file.empty() ? SpriteFrame{} : load_frame_png(list.beside(e.file), palette)});
    }
    for (const SheetPart& part : sheet.parts) {
        const ArchiveBlock& b = block_named(part.pixel_block);
        // A view into `frames`, not a copy: offsets changed by lay_out_afresh are seen by
        // put_entry below. Each pixel block is decided on its own, so one may be laid out afresh
        // while the others stay.
        const std::span<LoadedFrame> mine = std::span(frames).subspan(part.first_entry, part.entry_count);
        if (!place_where_they_are(mine, bytes_of(b, archive))) {
            lay_out_afresh(mine, bytes_of(b, archive), b, list_path);
            notes.push_back(list_path + ": the frames of " + b.name +
                            " no longer fit where they were; laid out afresh from the block's start");
        }
    }
    const std::span<uint8_t> directory = bytes_of(dir_block, archive);
    // Also zeroes any bytes after the last whole record.
    std::fill(directory.begin(), directory.end(), 0);
    for (std::size_t n = 0; n < count; ++n) {
        put_entry(directory, n, frames[n]);
    }
}

}  // namespace brim::archive

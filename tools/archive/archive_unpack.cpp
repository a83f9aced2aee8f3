/*
 * Takes an archive apart into a folder of editable files and a list that tells pack where each
 * belongs. The stretch holding the blocks is read into memory, what the unpack will leave out is
 * worked out, and an Unpacker then writes sheets first and the remaining blocks singly, keeping
 * one row per block. The rows become the blocks list, the files are put in place together, and the
 * same rows supply the notes for the caller.
 */
#include "tools/archive/archive_unpack.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>

#include "archive/archive_builder.h"
#include "tools/archive/binary_file.h"
#include "tools/archive/block_files.h"
#include "tools/archive/blocks_list.h"
#include "tools/archive/sheet_files.h"
#include "archive/unpacked_layout.h"
#include "tools/files/bad_input.h"
#include "tools/files/command_files.h"
#include "tools/files/folder.h"
#include "tools/files/input_file.h"

namespace brim::archive {

namespace {

// The length of the pixels at the start of the scene picture block, 35840 bytes; its palette
// follows directly behind them.
constexpr std::size_t PICTURE_BYTES = 320 * 112;

// Takes the largest end and not the last entry's, so the order of the block table does not matter.
uint32_t layout_end() {
    uint32_t end = 0;
    for (const ArchiveBlock& b : archive_blocks()) {
        end = std::max(end, b.end());
    }
    return end;
}

// Holds the archive bytes and one row per block. run() must come before rows(), which looks every
// block up with at() and throws if one has no row.
class Unpacker {
public:
    Unpacker(std::vector<uint8_t> archive, FolderRef folder)
        : archive_(std::move(archive)), folder_(std::move(folder)) {}

    void run() {
        // Sheets go first, as each gives rows to all its blocks at once. The second loop takes
        // whatever has no row yet, including the pixel blocks of a sheet whose directory is
        // absent.
        for (const SheetDescription& sheet : sprite_sheets()) {
            unpack_sheet_blocks(sheet);
        }
        for (const ArchiveBlock& b : archive_blocks()) {
            if (rows_.count(b.name) == 0) {
                unpack_plain(b, {});
            }
        }
    }

    std::vector<BlockRow> rows() const {
        std::vector<BlockRow> out;
        // Walks the block table and not the map, so the list comes out in table order instead of
        // sorted by name.
        for (const ArchiveBlock& b : archive_blocks()) {
            out.push_back(rows_.at(b.name));
        }
        return out;
    }

private:
    // Only for a block that absence() has found to be present: subspan does not check its range.
    std::span<const uint8_t> bytes(const ArchiveBlock& b) const {
        return std::span<const uint8_t>(archive_).subspan(b.offset, b.length);
    }

    // Why the block is not unpacked, or empty if it is.
    std::string absence(const ArchiveBlock& b) const {
        // The order matters: both range tests must pass before bytes() may be called. In an
        // archive of 100 bytes, a block from 90 to 110 begins inside but is reported as cut short.
        // A block of zeros counts as absent too, since that is what a new archive holds there.
        if (b.offset >= archive_.size()) return "lies past the end of the archive";
        if (b.end() > archive_.size()) return "cut short by the end of the archive";
        const auto all = bytes(b);
        if (std::all_of(all.begin(), all.end(), [](uint8_t v) { return v == 0; })) return "all zero";
        return {};
    }

    // The result views either archive_ or the grey ramp and copies nothing, so it must not outlive
    // the Unpacker.
    std::span<const uint8_t> palette_for(const ArchiveBlock& b) const {
        const bool scene = palette_source(b) == PaletteSource::ScenePicture;
        const ArchiveBlock* source = find_block(archive_blocks(), scene ? "scene_picture" : "menu_palette");
        if (!absence(*source).empty()) {
            return grey_ramp();
        }
        return bytes(*source).subspan(scene ? PICTURE_BYTES : 0, 768);
    }

    void unpack_sheet_blocks(const SheetDescription& sheet) {
        const ArchiveBlock& dir = *find_block(archive_blocks(), sheet.directory_block);
        if (!absence(dir).empty()) {
            return;  // without its directory the pixel blocks cannot be cut into frames
        }
        // One problem anywhere in the sheet sends all its blocks down the raw path; a sheet is
        // never half cut into frames.
        const std::string problem = sheet_problem(sheet, archive_);
        UnpackedSheet unpacked;
        if (problem.empty()) {
            unpacked = unpack_sheet(sheet, archive_, palette_for(dir), folder_);
        }
        std::vector<const char*> names = {sheet.directory_block};
        for (const SheetPart& part : sheet.parts) {
            names.push_back(part.pixel_block);
        }
        for (const char* name : names) {
            const ArchiveBlock& b = *find_block(archive_blocks(), name);
            if (problem.empty()) {
                // Every block of the sheet names the same frames list as its file. A block has a
                // rest file only if unpack_sheet recorded one under its name.
                const auto rest = unpacked.rests.find(b.name);
                rows_[b.name] = {&b, unpacked.list, {}, rest == unpacked.rests.end() ? std::string() : rest->second, 0};
            } else {
                unpack_plain(b, std::string(sheet.folder) + " cannot be cut into frames: " + problem);
            }
        }
    }

    // A block on its own; `raw_reason` set: as raw bytes for that reason.
    void unpack_plain(const ArchiveBlock& b, const std::string& raw_reason) {
        // Needed even for blocks of a sheet, whose directory may be present while a pixel block is
        // not. The empty file name in the row marks the block as skipped, with the reason as its
        // note.
        if (const std::string why = absence(b); !why.empty()) {
            rows_[b.name] = {&b, {}, why, {}, 0};
            return;
        }
        const UnpackedFile file = raw_reason.empty() ? unpack_block(b, bytes(b), palette_for(b), folder_)
                                                     : unpack_raw_block(b, bytes(b), folder_, raw_reason);
        rows_[b.name] = {&b, file.name, file.note, file.rest, 0};
    }

    std::vector<uint8_t> archive_;
    FolderRef folder_;
    // The keys are views of the names in the block table, not copies.
    std::map<std::string_view, BlockRow> rows_;
};

std::vector<std::string> unpack_into(const std::string& archive_path, const std::string& folder);

// Pads to at least six digits: 35840 becomes 0x008C00.
std::string hex(std::size_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06zX", value);
    return text;
}

// What an unpack does not keep, in one line: the bytes between the blocks that are not zero (a
// new archive has zeros there) and whatever lies past the last block. Empty when nothing is lost.
std::string not_kept(std::span<const uint8_t> archive, bool goes_on) {
    std::vector<bool> in_a_block(archive.size());
    for (const ArchiveBlock& b : archive_blocks()) {
        // Clamped to the archive's size, since a short archive can end inside or before a block.
        for (std::size_t at = b.offset; at < std::min<std::size_t>(b.end(), archive.size()); ++at) in_a_block[at] = true;
    }
    std::size_t count = 0, first = 0;
    for (std::size_t at = 0; at < archive.size(); ++at) {
        // The count rises only for a non-zero byte outside the blocks, and `first` is set while it
        // is still 0. Stray bytes at 5 and 9 give a count of 2 and a first of 5.
        if (!in_a_block[at] && archive[at] != 0 && count++ == 0) first = at;
    }
    std::string parts;
    if (count > 0) parts = std::to_string(count) + " byte" + (count == 1 ? "" : "s") + " between the blocks that " +
                           (count == 1 ? "is" : "are") + " not zero (the first at " + hex(first) + ")";
    if (goes_on) parts += (parts.empty() ? "" : ", and ") + std::string("what lies past the last block (from ") +
                          hex(layout_end()) + ")";
    if (parts.empty()) return {};
    return "not unpacked: " + parts + "; pack into a copy of the archive to keep them";
}

}  // namespace

// Turns BadInput from the file helpers into ArchiveError with the same text, so that callers meet
// one type for both kinds of failure.
std::vector<std::string> unpack_archive(const std::string& archive_path, const std::string& folder) {
    try {
        return unpack_into(archive_path, folder);
    } catch (const BadInput& e) {
        throw ArchiveError(e.what());
    }
}

namespace {

std::vector<std::string> unpack_into(const std::string& archive_path, const std::string& folder) {
    // Every file is written beside the others and put in place at the end: one that would replace
    // the archive is refused before any is written.
    CommandFiles files;
    // The user's archive may be a link. One byte past the blocks tells an archive that goes on.
    std::vector<uint8_t> archive = read_binary_file(archive_path, layout_end() + std::size_t{1}, InputLinks::Follow);
    const bool goes_on = archive.size() > layout_end();
    // Drops the extra byte again once it has answered the question, so that it is not taken for
    // part of the layout.
    archive.resize(std::min<std::size_t>(archive.size(), layout_end()));
    // Has to be worked out before the bytes are moved into the Unpacker below.
    const std::string outside = not_kept(archive, goes_on);
    // One block that begins inside the archive is enough to go on, even if it is cut short; the
    // rows then say why it was skipped.
    const bool holds_a_block = std::any_of(archive_blocks().begin(), archive_blocks().end(),
                                           [&](const ArchiveBlock& b) { return b.offset < archive.size(); });
    if (!holds_a_block) {
        throw ArchiveError(archive_path + ": " + std::to_string(archive.size()) +
                           " bytes: every block the programs read lies past its end; nothing to unpack");
    }
    // Comes after the refusal above, so an archive with nothing to unpack does not get as far as
    // the folder.
    const FolderRef destination = std::make_shared<const Folder>(Folder::make(folder));
    Unpacker unpacker(std::move(archive), destination);
    unpacker.run();
    const std::vector<BlockRow> rows = unpacker.rows();
    write_blocks_list(FolderFile(destination, BLOCKS_LIST_NAME),
                      "The blocks of " + std::filesystem::path(archive_path).filename().string() +
                          ", one file each (brim archive unpack). brim archive pack reads\n"
                          "this list back; a block that is not listed keeps the archive's bytes.",
                      rows);
    files.commit_all();
    std::vector<std::string> notes;
    for (const BlockRow& r : rows) {
        if (r.file.empty()) {
            // The command line hides notes that begin with "skipped " unless --verbose is given,
            // so this prefix must stay the same in both places.
            notes.push_back("skipped " + std::string(r.block->name) + ": " + r.note);
        } else if (!r.note.empty()) {
            notes.push_back(std::string(r.block->name) + " went to " + r.file + ": " + r.note);
        }
    }
    if (!outside.empty()) notes.push_back(outside);
    return notes;
}

}  // namespace

}  // namespace brim::archive

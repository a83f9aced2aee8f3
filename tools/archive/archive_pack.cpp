#include "tools/archive/archive_pack.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "archive/archive_builder.h"
#include "tools/archive/archive_rewrite.h"
#include "tools/files/input_file.h"
#include "tools/archive/block_files.h"
#include "tools/archive/blocks_list.h"
#include "tools/archive/sheet_files.h"
#include "archive/unpacked_layout.h"

namespace brim::archive {

namespace {

uint32_t layout_end() {
    uint32_t end = 0;
    for (const ArchiveBlock& b : archive_blocks()) {
        end = std::max(end, b.end());
    }
    return end;
}

// Everything in an unpack folder is a plain file or folder of its own: a link could pull any file
// of the user's into the archive, and a FIFO would block the read for ever.
void check_folder_holds_plain_files(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        throw ArchiveError(dir.string() + ": is not a folder");
    }
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_symlink(st)) {
            throw ArchiveError(it->path().string() + ": is a symbolic link; an unpack folder holds its own files only");
        }
        if (!fs::is_regular_file(st) && !fs::is_directory(st)) {
            throw ArchiveError(it->path().string() + ": is not a regular file (a FIFO, device or socket)");
        }
    }
    if (ec) {
        throw ArchiveError(dir.string() + ": cannot be read (" + ec.message() + ")");
    }
}

// What runs out of memory is said of the file it was working on.
template <typename Work>
auto out_of_memory_names(const std::string& path, Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        throw ArchiveError(path + ": out of memory while packing it");
    }
}

bool is_sheet_list(const BlockRow& row) { return std::filesystem::path(row.file).extension() == ".txt"; }

struct SheetSource {
    const SheetDescription* sheet;
    const BlockRow* row;
};

// The sheets that are packed from their frames list. Any other file for one of their blocks
// would be overwritten by the sheet, so it is refused.
std::vector<SheetSource> sheet_sources(const std::string& list_path, std::span<const BlockRow> rows) {
    std::vector<SheetSource> sources;
    for (const BlockRow& r : rows) {
        const SheetDescription* sheet = sheet_of(r.block->name);
        if (!sheet || !is_sheet_list(r)) {
            continue;
        }
        const auto same =
            std::find_if(sources.begin(), sources.end(), [&](const SheetSource& s) { return s.sheet == sheet; });
        if (same == sources.end()) {
            sources.push_back({sheet, &r});
        } else if (same->row->file != r.file) {
            throw ArchiveError(list_path + ":" + std::to_string(r.line) + ": " + r.block->name +
                               " belongs to the sheet of " + same->row->file + " (line " +
                               std::to_string(same->row->line) + "), not to " + r.file);
        }
    }
    for (const BlockRow& r : rows) {
        const SheetDescription* sheet = sheet_of(r.block->name);
        const bool packed =
            std::any_of(sources.begin(), sources.end(), [&](const SheetSource& s) { return s.sheet == sheet; });
        if (sheet && packed && !is_sheet_list(r)) {
            throw ArchiveError(list_path + ":" + std::to_string(r.line) + ": " + r.block->name +
                               " is part of the sheet " + "packed from its frames list; give it no file of its own");
        }
    }
    return sources;
}

uint32_t end_of_sheet(const SheetDescription& sheet) {
    uint32_t end = find_block(archive_blocks(), sheet.directory_block)->end();
    for (const SheetPart& part : sheet.parts) {
        end = std::max(end, find_block(archive_blocks(), part.pixel_block)->end());
    }
    return end;
}

}  // namespace

std::vector<std::string> pack_archive(const std::string& archive_path, const std::string& folder) {
    const std::filesystem::path dir(folder);
    check_folder_holds_plain_files(dir);
    const std::string list_path = (dir / BLOCKS_LIST_NAME).string();
    const std::vector<BlockRow> rows = read_blocks_list(list_path);
    const std::vector<SheetSource> sheets = sheet_sources(list_path, rows);

    // Only the stretch up to the last listed block is held; what lies past it is copied.
    std::size_t needed = 0;
    for (const BlockRow& r : rows) {
        needed = std::max<std::size_t>(needed, r.block->end());
    }
    for (const SheetSource& s : sheets) {
        needed = std::max<std::size_t>(needed, end_of_sheet(*s.sheet));
    }
    ArchiveRewrite archive = out_of_memory_names(archive_path, [&] { return ArchiveRewrite(archive_path, needed, layout_end()); });
    const std::span<uint8_t> image = archive.head();

    std::vector<std::string> notes;
    for (const SheetSource& s : sheets) {
        const std::string list = (dir / s.row->file).string();
        out_of_memory_names(list, [&] { pack_sheet(*s.sheet, list, image, notes); });
    }
    for (const BlockRow& r : rows) {
        if (!sheet_of(r.block->name) || !is_sheet_list(r)) {
            const std::string file = (dir / r.file).string();
            out_of_memory_names(file, [&] { pack_block(*r.block, file, image.subspan(r.block->offset, r.block->length)); });
        }
    }
    out_of_memory_names(archive_path, [&] { archive.write(); });
    return notes;
}

}  // namespace brim::archive

#include "tools/archive/archive_pack.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>

#include "archive/archive_builder.h"
#include "tools/archive/archive_rewrite.h"
#include "tools/files/bad_input.h"
#include "tools/files/command_files.h"
#include "tools/files/folder.h"
#include "tools/files/input_file.h"
#include "tools/archive/block_files.h"
#include "tools/archive/blocks_list.h"
#include "tools/archive/rest_files.h"
#include "tools/archive/sheet_files.h"
#include "archive/unpacked_layout.h"

namespace brim::archive {

namespace {

// Takes the largest end and not the last block's, so the order of the layout does not matter: ends
// of 100, 300 and 200 give 300.
uint32_t layout_end() {
    uint32_t end = 0;
    for (const ArchiveBlock& b : archive_blocks()) {
        end = std::max(end, b.end());
    }
    return end;
}

// Everything in an unpack folder is a plain file or folder of its own: a link could pull any file
// of the user's into the archive, and a FIFO would block the read for ever. Walked from the
// folder's descriptor, each subfolder opened beneath it.
void check_folder_holds_plain_files(const Folder& dir) {
    const int fd = dir.open_beneath(".", O_RDONLY | O_DIRECTORY);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (listing == nullptr) {
        if (fd >= 0) ::close(fd);
        throw ArchiveError(dir.path() + ": cannot be read (" + std::strerror(errno) + ")");
    }
    std::vector<std::string> folders;
    std::string problem;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            problem = dir.shown(name) + ": is a symbolic link; an unpack folder holds its own files only";
        } else if (S_ISDIR(st.st_mode)) {
            folders.push_back(name);
        } else if (!S_ISREG(st.st_mode)) {
            problem = dir.shown(name) + ": is not a regular file (a FIFO, device or socket)";
        }
        if (!problem.empty()) break;
    }
    ::closedir(listing);
    if (!problem.empty()) throw ArchiveError(problem);
    for (const std::string& name : folders) check_folder_holds_plain_files(dir.sub(name));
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

// The blocks whose palette the others are shown in.
bool is_palette_source(const ArchiveBlock& b) {
    return std::string_view(b.name) == "menu_palette" || std::string_view(b.name) == "scene_picture";
}

// The palette unpack showed a block's PNG in: the scene picture's for the scene, the menu
// palette for the title menu, a grey ramp where the archive holds none.
std::vector<uint8_t> palette_of(const ArchiveBlock& b, std::span<const uint8_t> image) {
    const bool scene = palette_source(b) == PaletteSource::ScenePicture;
    const ArchiveBlock& source = *find_block(archive_blocks(), scene ? "scene_picture" : "menu_palette");
    const auto bytes = image.subspan(source.offset, source.length);
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v == 0; })) {
        return {grey_ramp().begin(), grey_ramp().end()};
    }
    const auto palette = bytes.subspan(scene ? 320 * 112 : 0, 768);
    return {palette.begin(), palette.end()};
}

bool is_sheet_list(const BlockRow& row) { return std::filesystem::path(row.file).extension() == ".txt"; }

struct SheetSource {
    const SheetDescription* sheet;
    const BlockRow* row;
};

// The sheets that are packed from their frames list. Any other file for one of their blocks
// would be overwritten by the sheet, so it is refused.
std::vector<SheetSource> sheet_sources(const std::string& list_path, std::span<const BlockRow> rows) {
    // Each source points into `rows`, so the rows must outlive the result and must not be moved
    // meanwhile.
    std::vector<SheetSource> sources;
    for (const BlockRow& r : rows) {
        const SheetDescription* sheet = sheet_of(r.block->name);
        if (!sheet || !is_sheet_list(r)) {
            continue;
        }
        // Several blocks of a sheet may name the same list, and the sheet is then packed once. The
        // first row decides the file; a later row with another .txt file is an error that quotes
        // both lines.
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
    // This needs a second pass, because a block's .bin row may stand above the row that names the
    // sheet's list. A sheet with no .txt row is not in `sources`, and its blocks may have files of
    // their own.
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

// Covers the directory and every pixel block, even those blocks.txt does not list, since one row
// is enough to have the whole sheet packed.
uint32_t end_of_sheet(const SheetDescription& sheet) {
    uint32_t end = find_block(archive_blocks(), sheet.directory_block)->end();
    for (const SheetPart& part : sheet.parts) {
        end = std::max(end, find_block(archive_blocks(), part.pixel_block)->end());
    }
    return end;
}

std::vector<std::string> pack_from(const std::string& archive_path, const std::string& folder);

}  // namespace

std::vector<std::string> pack_archive(const std::string& archive_path, const std::string& folder) {
    try {
        return pack_from(archive_path, folder);
    } catch (const BadInput& e) {
        throw ArchiveError(e.what());
    }
}

namespace {

std::vector<std::string> pack_from(const std::string& archive_path, const std::string& folder) {
    // The archive is read first, as the bytes pack updates; from here on every file read is noted,
    // and the archive may be none of them. Only the stretch the blocks lie in is held; what lies
    // past it is copied when the archive is written.
    ArchiveRewrite archive =
        out_of_memory_names(archive_path, [&] { return ArchiveRewrite(archive_path, layout_end()); });
    CommandFiles files;
    // The folder the user names is taken as given; every file beneath it through its descriptor.
    const FolderRef dir = std::make_shared<const Folder>(Folder::open(folder));
    check_folder_holds_plain_files(*dir);
    const FolderFile list(dir, BLOCKS_LIST_NAME);
    const std::string list_path = list.shown();
    const std::vector<BlockRow> rows = read_blocks_list(list);
    const std::vector<SheetSource> sheets = sheet_sources(list_path, rows);

    std::size_t needed = 0;
    for (const BlockRow& r : rows) {
        needed = std::max<std::size_t>(needed, r.block->end());
    }
    for (const SheetSource& s : sheets) {
        needed = std::max<std::size_t>(needed, end_of_sheet(*s.sheet));
    }
    archive.reach(needed);
    const std::span<uint8_t> image = archive.head();

    // The bytes that the blocks' own files cannot hold go down first, those files over them.
    for (const BlockRow& r : rows) {
        if (!r.rest.empty()) pack_rest(*r.block, FolderFile(dir, r.rest), image.subspan(r.block->offset, r.block->length));
    }

    // The palettes first: the other pictures and the frames are read in them.
    std::vector<const BlockRow*> plain;
    for (const BlockRow& r : rows) {
        if (!sheet_of(r.block->name) || !is_sheet_list(r)) plain.push_back(&r);
    }
    std::stable_partition(plain.begin(), plain.end(), [](const BlockRow* r) { return is_palette_source(*r->block); });
    const auto pack_plain = [&](const BlockRow& r) {
        const FolderFile file(dir, r.file);
        out_of_memory_names(file.shown(), [&] {
            pack_block(*r.block, file, image.subspan(r.block->offset, r.block->length), palette_of(*r.block, image));
        });
    };
    std::vector<std::string> notes;
    for (const BlockRow* r : plain) {
        if (is_palette_source(*r->block)) pack_plain(*r);
    }
    for (const SheetSource& s : sheets) {
        const FolderFile frames(dir, s.row->file);
        const ArchiveBlock& directory = *find_block(archive_blocks(), s.sheet->directory_block);
        out_of_memory_names(frames.shown(), [&] { pack_sheet(*s.sheet, frames, image, palette_of(directory, image), notes); });
    }
    for (const BlockRow* r : plain) {
        if (!is_palette_source(*r->block)) pack_plain(*r);
    }
    out_of_memory_names(archive_path, [&] { archive.write(); });
    return notes;
}

}  // namespace

}  // namespace brim::archive

#include "tools/archive/binary_file.h"

#include <cerrno>
#include <cstring>

#include "archive/archive_builder.h"
#include "tools/files/bad_input.h"
#include "tools/files/command_files.h"
#include "tools/files/input_file.h"
#include "tools/files/output_file.h"

namespace brim::archive {

std::vector<uint8_t> read_binary_file(const FolderFile& file, std::size_t limit, InputLinks links) {
    // Opened once, a FIFO never waited on, read from the descriptor it checked.
    try {
        return read_input_file(file, limit, links);
    } catch (const BadInput& e) {
        throw ArchiveError(e.what());
    }
}

void write_binary_file(const FolderFile& file, std::span<const uint8_t> bytes) {
    // A link or FIFO planted in the folder is replaced or refused, never followed or opened.
    try {
        OutputFile out(file, OutputFile::Kind::Whole, OutputFile::Links::Replace);
        out.write(bytes);
        finish_output(std::move(out));
    } catch (const std::runtime_error& e) {
        throw ArchiveError(e.what());
    }
}

void write_text_file(const FolderFile& file, std::string_view text) {
    write_binary_file(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void write_archive_file(const std::string& path, std::span<const uint8_t> bytes) {
    // A temporary file of an unpredictable name beside the archive, synced and renamed over it;
    // removed if anything fails or brim is stopped, so the old archive stays whole.
    try {
        OutputFile out(path);
        out.write(bytes);
        out.commit();
    } catch (const std::runtime_error& e) {
        throw ArchiveError(e.what());
    }
}

}  // namespace brim::archive

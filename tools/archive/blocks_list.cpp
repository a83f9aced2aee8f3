/*
 * Writes the table of blocks and files as aligned text, and reads it back as rows checked against
 * the layout. Anything that is not a row to pack is written behind a '#', which read_list_file
 * cuts off, so headings, notes and skipped blocks vanish on the way back. Offset and length are
 * there to be compared, not to move a block.
 */
#include "host/quoted_word.h"
#include "tools/archive/blocks_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "archive/archive_builder.h"
#include "tools/archive/binary_file.h"
#include "tools/archive/list_file.h"

namespace brim::archive {

namespace {

// At least six digits, padded with zeros: 0x900 becomes 0x000900. The largest value takes eight,
// which the buffer holds.
std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", value);
    return text;
}

}  // namespace

void write_blocks_list(const FolderFile& file, const std::string& heading, std::span<const BlockRow> rows) {
    const std::string path = file.shown();
    std::ostringstream text;
    std::istringstream heading_lines(heading);
    for (std::string line; std::getline(heading_lines, line);) {
        text << "# " << line << '\n';
    }
    text << "# block                  offset    length  file\n";
    for (const BlockRow& r : rows) {
        char line[200];
        // A skipped block gets "# " and a name 22 wide, any other a name 24 wide, so the later
        // columns line up in both cases.
        std::snprintf(line, sizeof line, "%s%-*s %-9s %-7u %s", r.file.empty() ? "# " : "", r.file.empty() ? 22 : 24,
                      r.block->name, hex(r.block->offset).c_str(), r.block->length,
                      r.file.empty() ? ("skipped: " + r.note).c_str() : r.file.c_str());
        text << line << (r.rest.empty() ? "" : " " + r.rest) << '\n';
        if (!r.file.empty() && !r.note.empty()) {
            text << "#   (" << r.note << ")\n";
        }
        if (!r.rest.empty()) {
            text << "#   (and in " << r.rest << " the bytes that " << r.file << " cannot hold)\n";
        }
    }
    write_text_file(file, text.str());
}

std::vector<BlockRow> read_blocks_list(const FolderFile& file) {
    const std::string path = file.shown();
    std::vector<BlockRow> rows;
    for (const ListLine& line : read_list_file(file)) {
        if (line.words.size() != 4 && line.words.size() != 5) {
            list_error(path, line,
                       "wants 4 or 5 words (block, offset, length, file and the file of its other bytes), not " +
                           std::to_string(line.words.size()));
        }
        // The row keeps this pointer to the layout's entry and does not own it. A list without
        // rows is no error and gives an empty vector.
        const ArchiveBlock* block = find_block(archive_blocks(), line.words[0].c_str());
        if (!block) {
            list_error(path, line, "no block is called " + quoted_word(line.words[0]));
        }
        const uint32_t offset = list_number(path, line, 1, "offset", 0xFFFFFFFF);
        const uint32_t length = list_number(path, line, 2, "length", 0xFFFFFFFF);
        // A list made for another layout stops here, before its files could be put in the wrong
        // place.
        if (offset != block->offset || length != block->length) {
            list_error(path, line,
                       std::string(block->name) + " lies at " + hex(block->offset) + " and is " +
                           std::to_string(block->length) + " bytes long, not " + hex(offset) + " and " +
                           std::to_string(length));
        }
        // Two rows for one block would leave it unclear which file counts, so the second is
        // refused with the line number of the first.
        for (const BlockRow& r : rows) {
            if (r.block == block) {
                list_error(path, line,
                           std::string(block->name) + " is listed already on line " + std::to_string(r.line));
            }
        }
        rows.push_back({block, list_file_name(path, line, 3), {},
                        line.words.size() == 5 ? list_file_name(path, line, 4) : std::string(), line.number});
    }
    return rows;
}

}  // namespace brim::archive

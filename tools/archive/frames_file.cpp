/*
 * Writes and reads the table of a sheet's frames, one line for each entry. An entry has no number
 * of its own in memory: its place in the vector is its frame number, so the reader insists that
 * the written numbers run from 0 without a gap. Headings go out as '#' lines, which read_list_file
 * drops again.
 */
#include "tools/archive/frames_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "archive/archive_builder.h"
#include "tools/archive/binary_file.h"
#include "tools/archive/list_file.h"

namespace brim::archive {

namespace {

constexpr std::size_t WORDS = 7;

}  // namespace

void write_frames_file(const FolderFile& file, const std::string& heading, std::span<const SheetEntry> entries) {
    const std::string path = file.shown();
    std::ostringstream text;
    std::istringstream heading_lines(heading);
    for (std::string line; std::getline(heading_lines, line);) {
        text << "# " << line << '\n';
    }
    text << "# frame  file          offset_x  offset_y  mirrored_offset_x  pixel_offset  reserved\n";
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const SheetEntry& e = entries[n];
        // The file column needs a word even when there is no PNG, or the line would read back with
        // six words; '-' fills it and is turned into an empty name again.
        char line[160];
        std::snprintf(line, sizeof line, "%-8zu %-13s %-9d %-9d %-18d 0x%04X        %d\n", n,
                      e.file.empty() ? "-" : e.file.c_str(), e.offset_x, e.offset_y, e.mirrored_offset_x,
                      e.pixel_offset, e.reserved);
        text << line;
    }
    write_text_file(file, text.str());
}

std::vector<SheetEntry> read_frames_file(const FolderFile& file) {
    const std::string path = file.shown();
    std::vector<SheetEntry> entries;
    for (const ListLine& line : read_list_file(file)) {
        if (line.words.size() != WORDS) {
            list_error(path, line,
                       "wants 7 words (frame, file, offset_x, offset_y, mirrored_offset_x, pixel_offset, reserved), "
                       "not " +
                           std::to_string(line.words.size()));
        }
        const uint32_t frame = list_number(path, line, 0, "frame", 0xFFFF);
        // The entries read so far give the number expected next. After frames 0 and 1 only 2 is
        // taken, so a line that is missing, doubled or moved is caught at the first wrong number.
        if (frame != entries.size()) {
            list_error(path, line,
                       "frame " + std::to_string(frame) + " where frame " + std::to_string(entries.size()) +
                           " comes next (one line per frame, in order)");
        }
        SheetEntry e;
        if (line.words[1] != "-") {
            e.file = list_file_name(path, line, 1);
        }
        // Each maximum matches the field's type, so the cast loses nothing. Without the limit, 256
        // would turn into 0 unnoticed.
        e.offset_x = static_cast<uint8_t>(list_number(path, line, 2, "offset_x", 255));
        e.offset_y = static_cast<uint8_t>(list_number(path, line, 3, "offset_y", 255));
        e.mirrored_offset_x = static_cast<uint8_t>(list_number(path, line, 4, "mirrored_offset_x", 255));
        e.pixel_offset = static_cast<uint16_t>(list_number(path, line, 5, "pixel_offset", 0xFFFF));
        e.reserved = static_cast<uint8_t>(list_number(path, line, 6, "reserved", 255));
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace brim::archive

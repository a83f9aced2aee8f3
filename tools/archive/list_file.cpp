/*
 * Reads the small text tables of an unpacked folder: splits them into words, then turns single
 * words into checked numbers and file names. Errors go through list_error, which gives them the
 * form path:line. Callers must check a line's word count before asking for a word by its index.
 */
#include "host/quoted_word.h"
#include "tools/archive/list_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "archive/archive_builder.h"
#include "tools/archive/binary_file.h"

namespace brim::archive {

std::vector<ListLine> read_list_file(const FolderFile& file) {
    const std::string path = file.shown();
    // A list is a few kilobytes; one far past any the folder's own would be is refused.
    constexpr std::size_t LIST_BYTES_MAX = 1 << 20;
    const std::vector<uint8_t> bytes = read_binary_file(file, LIST_BYTES_MAX + 1);
    if (bytes.size() > LIST_BYTES_MAX) {
        throw ArchiveError(path + ": is longer than " + std::to_string(LIST_BYTES_MAX) + " bytes; not a list of blocks");
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<ListLine> lines;
    std::string text;
    // Blank and comment lines are counted though they are not returned, so the numbers in errors
    // match those in an editor.
    for (int number = 1; std::getline(in, text); ++number) {
        // A '#' starts a comment even inside a word, so a listed name can hold neither that sign
        // nor a space.
        text = text.substr(0, text.find('#'));
        std::istringstream words(text);
        ListLine line{number, {}};
        for (std::string w; words >> w;) {
            line.words.push_back(w);
        }
        if (!line.words.empty()) {
            lines.push_back(std::move(line));
        }
    }
    if (in.bad()) {
        throw ArchiveError(path + ": cannot read (" + std::strerror(errno) + ")");
    }
    return lines;
}

void list_error(const std::string& path, const ListLine& line, const std::string& what) {
    // This never returns, and callers depend on it: they use the checked value right after the
    // test.
    throw ArchiveError(path + ":" + std::to_string(line.number) + ": " + what);
}

uint32_t list_number(const std::string& path, const ListLine& line, std::size_t word, const char* what, uint32_t max) {
    const std::string& w = line.words.at(word);
    const bool hex = w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X');
    const char* first = w.data() + (hex ? 2 : 0);
    const char* last = w.data() + w.size();
    uint64_t value = 0;
    // The whole word must be digits: "12a" stops early, and "-1" and a bare "0x" fail too. The
    // 64-bit value lets 0x100000000 be seen as too large instead of wrapping to 0.
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    if (error != std::errc{} || end != last || value > max) {
        list_error(path, line, std::string(what) + " " + quoted_word(w) + " is not a number from 0 to " + std::to_string(max));
    }
    return static_cast<uint32_t>(value);
}

// The result refers to the word inside `line`, so copy it before the line goes away.
const std::string& list_file_name(const std::string& path, const ListLine& line, std::size_t word) {
    const std::string& w = line.words.at(word);
    const std::filesystem::path p(w);
    bool climbs = false;
    for (const auto& part : p) {
        // Only a whole part counts: "a/../b.png" is refused, "a..b.png" is not.
        climbs = climbs || part == "..";
    }
    if (w.find('\0') != std::string::npos) {
        list_error(path, line, "file " + quoted_word(w) + " holds a NUL byte, which no file name can");
    }
    if (p.is_absolute() || climbs) {
        list_error(path, line, "file " + quoted_word(w) + " must lie inside the unpacked folder (a relative name without '..')");
    }
    return w;
}

}  // namespace brim::archive

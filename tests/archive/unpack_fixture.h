// What the tests of unpack and pack share: an archive in which every block is present and
// every kind of sprite entry occurs, a scratch folder, and small file edits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tests/archive/archive_test_support.h"
#include "archive/archive_layout.h"

namespace brim::archive::testing {

// Every block filled: palettes, pictures, headed images of the right sizes, music, and two
// sheets whose frames lie with gaps between them, at offsets not 0, with an entry without
// pixels, two entries sharing their pixels and reserved bytes that are not 0. Bytes that no
// file shows (gaps, the title picture's last four) are 0, so a round trip gives it back whole.
const std::vector<uint8_t>& every_block_archive();

const ArchiveBlock& block(const char* name);

// A folder of its own under the temporary folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, std::span<const uint8_t> bytes);
void write_text(const std::string& path, const std::string& text);
std::string read_text(const std::string& path);

// Sets one pixel of a palette PNG, keeping its size and palette.
void set_png_pixel(const std::string& path, int x, int y, uint8_t value);

// Replaces line `number` (from 1) of a text file with `text`.
void replace_line(const std::string& path, int number, const std::string& text);

// The number of the first line that starts with `start`.
int line_starting(const std::string& path, const std::string& start);

}  // namespace brim::archive::testing

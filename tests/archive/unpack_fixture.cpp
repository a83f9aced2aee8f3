/*
 * Builds an archive with content in the layout's blocks, and gives the tests scratch folders and
 * small helpers for editing unpacked files. The archive starts as zeros up to the end of the
 * furthest block; the put_ functions then write pictures, palettes, headed images and sprite
 * sheets into it through spans found by block name. Their values come from fixed formulas, so
 * every run has the same bytes. The result is cached and shared as const, so a test that wants
 * other bytes changes a copy or a file.
 */
#include "unpack_fixture.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "art/animscene/sample_tune.h"
#include "tools/archive/archive_command.h"
#include "archive/image_codecs.h"
#include "tools/archive/indexed_png.h"
#include "archive/unpacked_layout.h"
#include "tools/archive/unpacked_png.h"

namespace brim::archive::testing {

namespace {

// The span points into the archive itself, so writing to it changes the archive; the vector must
// not be resized while a span is in use.
std::span<uint8_t> bytes_of(std::vector<uint8_t>& archive, const char* name) {
    const ArchiveBlock& b = block(name);
    return std::span<uint8_t>(archive).subspan(b.offset, b.length);
}

// The order here suits the braced initialisers below and is not that of the stored record, where
// the offsets come before the width and height.
struct Entry {
    uint16_t pixel_offset;
    uint8_t width, height, offset_x, offset_y, mirrored_offset_x, reserved;
};

// The entry's record, and its pixels column by column; some of them 0, the transparent colour.
void put_frame(std::vector<uint8_t>& archive, const char* directory, std::size_t n, const char* pixel_block,
               const Entry& e, unsigned seed) {
    // Records are 8 bytes long, so entry 16 starts at byte 128. The pixel offset is stored low
    // byte first: 0x1234 becomes 34 12.
    uint8_t* record = bytes_of(archive, directory).data() + 8 * n;
    const uint8_t fields[8] = {static_cast<uint8_t>(e.pixel_offset),
                               static_cast<uint8_t>(e.pixel_offset >> 8),
                               e.offset_x,
                               e.offset_y,
                               e.width,
                               e.height,
                               e.mirrored_offset_x,
                               e.reserved};
    std::copy(fields, fields + 8, record);
    const std::span<uint8_t> pixels = bytes_of(archive, pixel_block);
    for (unsigned i = 0; i < unsigned{e.width} * e.height; ++i) {
        // Multiples of 9 become 0 and other values fall in 1 to 251. With seed 0, pixel 0 is 0,
        // pixel 1 is 14 (v = 13) and pixel 9 is 0 again (v = 117).
        const unsigned v = seed + i * 13;
        pixels[e.pixel_offset + i] = static_cast<uint8_t>(v % 9 == 0 ? 0 : v % 251 + 1);
    }
}

void put_scene_sheet(std::vector<uint8_t>& a) {
    uint16_t at = 0;
    for (unsigned n = 0; n < SCENE_SPRITE_COUNT; ++n) {
        const auto nb = static_cast<uint8_t>(n);
        if (n == 7) {  // no pixels; its offset points nowhere in particular
            // With width and height 0 no pixel is written, so the offset is stored but not used.
            // `at` does not move, and frame 8 starts where this frame would have.
            put_frame(a, "scene_sprite_directory", n, "scene_sprite_pixels", {0x1234, 0, 0, 0, 0, 0, 9}, 0);
            continue;
        }
        const Entry e{at,
                      static_cast<uint8_t>(10 + n),
                      static_cast<uint8_t>(8 + n % 5),
                      nb,
                      static_cast<uint8_t>(2 * n),
                      static_cast<uint8_t>(30 - n),
                      static_cast<uint8_t>(n % 4 == 0 ? n : 0)};
        put_frame(a, "scene_sprite_directory", n, "scene_sprite_pixels", e, 5 * n);
        if (n == 15) {  // frame 16 is frame 15 at another anchor, sharing its pixels
            // The same offset, size and seed write the same bytes over frame 15's pixels; another
            // seed would change that frame as well.
            put_frame(a, "scene_sprite_directory", 16, "scene_sprite_pixels", {at, e.width, e.height, 1, 2, 3, 0},
                      5 * n);
            break;
        }
        // Frame 0 is 10 by 8, or 80 pixels, so frame 1 starts at 80 + 3 = 83.
        at = static_cast<uint16_t>(at + e.width * e.height + 3);  // gaps, as a packer with alignment leaves
    }
}

void put_menu_sheet(std::vector<uint8_t>& a) {
    // Each of the first 20 frames has its own intro block, with its pixels starting at 16 + n:
    // frame 3 starts at byte 19 of intro_frame_03.
    for (unsigned n = 0; n < 20; ++n) {
        char intro[32];
        std::snprintf(intro, sizeof intro, "intro_frame_%02u", n);
        put_frame(a, "menu_sprite_directory", n, intro,
                  {static_cast<uint16_t>(16 + n), 12, static_cast<uint8_t>(9 + n % 3), 4, 5, 6,
                   static_cast<uint8_t>(n % 5 == 0 ? 200 + n : 0)},
                  3 * n + 1);
    }
    // Frames 20 to 38 share one pixel block, so offsets count from 0 again. Frame 20 is 8 by 8,
    // which puts frame 21 at 64 + 1 = 65.
    uint16_t at = 0;
    for (unsigned n = 20; n < 39; ++n) {
        const Entry e{at,
                      static_cast<uint8_t>(8 + n % 4),
                      static_cast<uint8_t>(6 + n % 3),
                      static_cast<uint8_t>(n),
                      static_cast<uint8_t>(n / 2),
                      0,
                      0};
        put_frame(a, "menu_sprite_directory", n, "menu_sprite_pixels", e, 7 * n);
        at = static_cast<uint16_t>(at + e.width * e.height + 1);
    }
}

void put_picture(std::span<uint8_t> out, unsigned seed) {
    for (std::size_t i = 0; i < 320 * 112; ++i) {
        // The value depends on column and row, so a shifted or transposed picture differs. Column
        // 10 of row 1 with seed 2 gives 30 + 5 + 2 = 37; larger sums wrap at 256.
        out[i] = static_cast<uint8_t>((i % 320) * 3 + (i / 320) * 5 + seed);
    }
}

void put_palette(std::span<uint8_t> out, unsigned seed) {
    for (std::size_t i = 0; i < 768; ++i) {
        // The mask clears the two low bits: with seed 3, byte 10 is 30 + 3 = 33 and is stored as
        // 32.
        out[i] = static_cast<uint8_t>((i * seed + i / 3) & 0xFC);  // 8-bit form: four times a DAC value
    }
}

void put_headed_image(std::vector<uint8_t>& a, const char* name, unsigned seed) {
    const ImageSize size = image_size(block(name));
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size.width * size.height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // i / width is the row number, so each new row adds 11 to the running pattern.
        pixels[i] = static_cast<uint8_t>(i * 7 + i / static_cast<std::size_t>(size.width) * 11 + seed);
    }
    const std::vector<uint8_t> image = headed_image_block(size.width, size.height, pixels);
    // std::copy checks no bounds, so the header and pixels together must fit the block.
    std::copy(image.begin(), image.end(), bytes_of(a, name).begin());
}

std::vector<uint8_t> make_every_block_archive() {
    // The vector is sized by the furthest block end, so each block's span fits inside it. Gaps
    // between blocks keep their zeros.
    uint32_t end = 0;
    for (const ArchiveBlock& b : archive_blocks()) end = std::max(end, b.end());
    std::vector<uint8_t> a(end, 0);
    const std::vector<uint8_t> tune = art::animscene::sample_tune_block(block("scene_music").length);
    std::copy(tune.begin(), tune.end(), bytes_of(a, "scene_music").begin());
    put_palette(bytes_of(a, "menu_palette"), 3);
    put_picture(bytes_of(a, "title_picture"), 1);
    put_picture(bytes_of(a, "scene_picture"), 2);
    // The scene's palette follows its 35840 pixels in the same block, whereas the title picture's
    // block is given pixels alone.
    put_palette(bytes_of(a, "scene_picture").subspan(320 * 112), 5);
    put_headed_image(a, "info_image_1", 1);
    put_headed_image(a, "info_image_2", 2);
    put_headed_image(a, "button_image_0", 3);
    put_headed_image(a, "button_image_1", 4);
    put_headed_image(a, "button_image_2", 5);
    put_scene_sheet(a);
    put_menu_sheet(a);
    return a;
}

}  // namespace

const std::vector<uint8_t>& every_block_archive() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid across tests.
    static const std::vector<uint8_t> archive = make_every_block_archive();
    return archive;
}

const ArchiveBlock& block(const char* name) {
    const ArchiveBlock* b = find_block(archive_blocks(), name);
    // A misspelt name throws here, so callers can use the reference without a null check.
    if (!b) throw std::invalid_argument(std::string("no block ") + name);
    return *b;
}

ScratchFolder::ScratchFolder() {
    // There is a current test only while one is running, so a ScratchFolder must be created inside
    // a test and not as a global.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps simultaneous runs apart. Names of parameterised tests contain slashes,
    // so the path may have several levels, which create_directories makes.
    path_ = std::filesystem::temp_directory_path() /
            ("brim_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, so a test that cares whether it exists must ask
    // separately.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The temporary stream is destroyed at the end of the statement, so the text is in the file when
// the function returns.
void write_text(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void set_png_pixel(const std::string& path, int x, int y, uint8_t value) {
    PalettePng png = read_palette_png(path);
    // `value` is a palette index. at() checks the flat index, not x itself: an x equal to the
    // width addresses the first pixel of the next row.
    png.pixels.at(static_cast<std::size_t>(y * png.width + x)) = value;
    // A PNG may hold fewer than 256 colours; the missing ones are filled with black to make up the
    // 768 bytes.
    png.palette.resize(768, 0);
    write_indexed_png(path, png.width, png.height, png.pixels, png.palette);
}

void replace_line(const std::string& path, int number, const std::string& text) {
    std::istringstream in(read_text(path));
    std::ostringstream out;
    int n = 1;
    for (std::string line; std::getline(in, line); ++n) {
        // Lines count from 1, and a number past the end replaces nothing. Every line is written
        // with a newline, so a last line without one gains it.
        out << (n == number ? text : line) << '\n';
    }
    write_text(path, out.str());
}

int line_starting(const std::string& path, const std::string& start) {
    std::istringstream in(read_text(path));
    int n = 1;
    for (std::string line; std::getline(in, line); ++n) {
        // rfind from position 0 can match only at the start of the line. The number returned
        // counts from 1, as replace_line expects.
        if (line.rfind(start, 0) == 0) return n;
    }
    throw std::invalid_argument(path + " has no line starting with " + start);
}

}  // namespace brim::archive::testing

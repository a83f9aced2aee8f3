// What a block's own file cannot hold goes beside it and comes back: unpack and then pack into a
// new file give back every byte of every block, for any archive, and say what lies outside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "archive/archive_layout.h"
#include "archive/unpacked_layout.h"
#include "tools/archive/archive_pack.h"
#include "tools/archive/archive_unpack.h"
#include "unpack_fixture.h"

namespace brim::archive {
namespace {

using testing::block;
using testing::every_block_archive;
using testing::read_file;
using testing::read_text;
using testing::ScratchFolder;
using testing::write_file;

std::vector<std::string> unpack_into(const ScratchFolder& s, std::span<const uint8_t> archive) {
    write_file(s / "in.dat", archive);
    return unpack_archive(s / "in.dat", s / "u");
}

std::vector<uint8_t> pack_new(const ScratchFolder& s) {
    std::filesystem::remove(s / "out.dat");
    pack_archive(s / "out.dat", s / "u");
    return read_file(s / "out.dat");
}

// The blocks whose bytes differ between the two archives.
std::vector<std::string> blocks_that_differ(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    std::vector<std::string> names;
    for (const ArchiveBlock& blk : archive_blocks()) {
        const bool a_has = blk.end() <= a.size(), b_has = blk.end() <= b.size();
        if (a_has != b_has || (a_has && !std::equal(a.begin() + blk.offset, a.begin() + blk.end(), b.begin() + blk.offset)))
            names.push_back(blk.name);
    }
    return names;
}

std::size_t rest_files_in(const ScratchFolder& s) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(s / "u"))
        if (entry.path().string().ends_with(".rest.bin")) ++n;
    return n;
}

// The title picture's last four bytes are no pixels: kept in title_picture.rest.bin, which
// blocks.txt names after the PNG, and packed back under the picture.
TEST(ArchiveRest, APicturesBytesPastItsPixelsComeBack) {
    ScratchFolder s;
    std::vector<uint8_t> archive = every_block_archive();
    archive[block("title_picture").offset + 35840 + 3] = 0x5C;
    unpack_into(s, archive);
    EXPECT_EQ(read_file(s / "u/title_picture.rest.bin"), (std::vector<uint8_t>{0, 0, 0, 0x5C}));
    EXPECT_NE(read_text(s / "u/blocks.txt").find("title_picture.png title_picture.rest.bin\n"), std::string::npos);
    EXPECT_EQ(pack_new(s), archive);
}

// Bytes of a pixel block that no frame covers: kept beside the sheet's frames, with the bytes the
// frames hold as zeros, and laid under the frames when packed.
TEST(ArchiveRest, ASpriteBlocksBytesThatNoFrameCoversComeBack) {
    ScratchFolder s;
    std::vector<uint8_t> archive = every_block_archive();
    const ArchiveBlock& pixels = block("intro_frame_05");
    archive[pixels.end() - 1] = 0x42;  // past its one frame
    unpack_into(s, archive);
    const std::vector<uint8_t> rest = read_file(s / "u/menu_sprites/intro_frame_05.rest.bin");
    ASSERT_EQ(rest.size(), pixels.length);
    EXPECT_EQ(rest.back(), 0x42);
    EXPECT_EQ(std::count_if(rest.begin(), rest.end(), [](uint8_t b) { return b != 0; }), 1);
    EXPECT_NE(read_text(s / "u/blocks.txt").find("menu_sprites/frames.txt menu_sprites/intro_frame_05.rest.bin\n"),
              std::string::npos);
    EXPECT_EQ(pack_new(s), archive);

    // An edited frame still lands over the rest.
    testing::set_png_pixel(s / "u/menu_sprites/frame_05.png", 0, 0, 0x9A);
    const std::vector<uint8_t> edited = pack_new(s);
    EXPECT_EQ(edited[pixels.end() - 1], 0x42);
    EXPECT_EQ(blocks_that_differ(edited, archive), std::vector<std::string>{"intro_frame_05"});
}

// Where those bytes are zero, as a new archive has them, no rest file is written: the sample
// archive unpacks as it always has.
TEST(ArchiveRest, ZerosNeedNoRestFile) {
    ScratchFolder s;
    EXPECT_TRUE(unpack_into(s, every_block_archive()).empty());
    EXPECT_EQ(rest_files_in(s), 0u);
    EXPECT_EQ(read_text(s / "u/blocks.txt").find(".rest.bin"), std::string::npos);
}

// Bytes outside every block are said to be left out, in one line, and only when they are not
// zero or the archive goes on past its last block.
TEST(ArchiveRest, WhatLiesOutsideTheBlocksIsSaidInOneLine) {
    ScratchFolder s;
    std::vector<uint8_t> archive = every_block_archive();
    archive[5] = 1;
    archive[block("intro_frame_03").end() + 7] = 2;
    EXPECT_EQ(unpack_into(s, archive),
              std::vector<std::string>{"not unpacked: 2 bytes between the blocks that are not zero (the first at "
                                       "0x000005); pack into a copy of the archive to keep them"});
    archive[5] = 0;
    archive[block("intro_frame_03").end() + 7] = 0;
    archive.push_back(0);
    EXPECT_EQ(unpack_into(s, archive),
              std::vector<std::string>{"not unpacked: what lies past the last block (from 0x61D942); pack into a "
                                       "copy of the archive to keep them"});
}

// Any archive, changed anywhere in its blocks (headers, sprite entries, pixels, palettes, music,
// the bytes no file shows), unpacks into files that pack back byte for byte: a fixed series of
// random changes to the sample archive, from one byte to a few dozen.
TEST(ArchiveRest, RandomlyChangedArchivesComeBackByteForByte) {
    const std::vector<uint8_t>& sample = testing::sample_archive_image();
    const auto blocks = archive_blocks();
    std::mt19937 random(20270105);
#ifdef __SANITIZE_ADDRESS__
    constexpr int CASES = 25;  // each case unpacks and packs some forty PNGs: minutes under the sanitizers
#else
    constexpr int CASES = 200;
#endif
    int lost = 0;
    for (int n = 0; n < CASES; ++n) {
        std::vector<uint8_t> archive = sample;
        const int changes = std::uniform_int_distribution<int>(1, 1 << std::uniform_int_distribution<int>(0, 5)(random))(random);
        for (int c = 0; c < changes; ++c) {
            const ArchiveBlock& b = blocks[std::uniform_int_distribution<std::size_t>(0, blocks.size() - 1)(random)];
            const std::size_t at = b.offset + std::uniform_int_distribution<std::size_t>(0, b.length - 1)(random);
            archive[at] = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
        }
        ScratchFolder s;
        unpack_into(s, archive);
        const std::vector<std::string> differ = blocks_that_differ(pack_new(s), archive);
        if (!differ.empty()) {
            ++lost;
            ADD_FAILURE() << "case " << n << " (" << changes << " changes): " << differ.front() << " differs";
        }
    }
    EXPECT_EQ(lost, 0) << "of " << CASES;
}

}  // namespace
}  // namespace brim::archive

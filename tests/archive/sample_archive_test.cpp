/*
 * Checks the archive layout against the offsets and lengths in the programs' own headers, then
 * checks the generated sample image against that layout. The layout tests look up each expected
 * block by name and compare the totals, so a block that is moved, resized, missing or added fails.
 * The image tests share one cached image and cover its length, its repeatability, the zeros
 * outside generated blocks and the presence of art within them.
 */
#include "art/sample_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/music/imf_block.h"
#include "archive/archive_builder.h"
#include "tests/archive/archive_test_support.h"
#include "archive/archive_layout.h"
#include "animscene/scene_blocks.h"
#include "display/palette_size.h"
#include "titlemenu/menu_blocks.h"

namespace brim::archive {
namespace {

const std::vector<uint8_t>& sample() { return testing::sample_archive_image(); }
std::span<const uint8_t> block_bytes(const char* name) { return testing::sample_block(name); }

TEST(ArchiveLayout, HasNoOverlaps) { EXPECT_NO_THROW(check_layout(archive_blocks())); }

// Each block where the program that reads it looks for it, by the program's own headers, and no
// block that no program reads.
TEST(ArchiveLayout, PutsBlocksWhereTheProgramsReadThem) {
    struct Expected {
        std::string name;
        uint32_t offset;
        uint32_t length;
    };
    std::vector<Expected> expected = {
        {"scene_picture", SCENE_PICTURE, SCENE_PICTURE_BYTES},
        {"scene_sprite_pixels", SCENE_SPRITE_PIXELS, SCENE_SPRITE_PIXEL_BYTES},
        {"scene_sprite_directory", SCENE_SPRITE_DIRECTORY, SCENE_SPRITE_DIRECTORY_BYTES},
        {"scene_music", SCENE_MUSIC, SCENE_MUSIC_BYTES},
        {"menu_sprite_directory", MENU_SPRITE_DIRECTORY, MENU_SPRITE_DIRECTORY_BYTES},
        {"menu_palette", MENU_PALETTE, PALETTE_BYTES},
        {"title_picture", TITLE_PICTURE, TITLE_PICTURE_BYTES},
        {"menu_sprite_pixels", MENU_SPRITE_PIXELS, SPRITE_PIXEL_BLOCK_BYTES},
        {"info_image_1", INFO_IMAGE_1, INFO_IMAGE_BYTES},
        {"info_image_2", INFO_IMAGE_2, INFO_IMAGE_BYTES},
    };
    for (uint16_t i = 0; i < INTRO_FRAMES; ++i) {
        const std::string n = std::to_string(i);
        // Frame numbers are padded to two digits: 7 gives "07" and 12 stays "12". With three
        // digits 2 - n.size() would wrap round, so INTRO_FRAMES must not exceed 100.
        expected.push_back({"intro_frame_" + std::string(2 - n.size(), '0') + n, intro_frame_offsets[i],
                            SPRITE_PIXEL_BLOCK_BYTES});
    }
    for (uint16_t i = 0; i < MENU_BUTTONS; ++i) {
        expected.push_back({"button_image_" + std::to_string(i), button_image_offsets[i], BUTTON_IMAGE_BYTES});
    }
    for (const Expected& e : expected) {
        const ArchiveBlock* b = find_block(archive_blocks(), e.name.c_str());
        // The lookup must succeed before the next lines dereference `b`, so a missing name ends
        // the test here.
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->offset, e.offset) << e.name;
        EXPECT_EQ(b->length, e.length) << e.name;
    }
    // Every expected name was found above, so equal totals leave no room for a block that is not
    // in the list.
    EXPECT_EQ(archive_blocks().size(), expected.size());
}

TEST(SampleArchive, IsAsLongAsTheLastBlockReaches) {
    uint32_t end = 0;
    // The largest end is taken, not the last entry's, so the table need not be sorted by offset.
    for (const ArchiveBlock& b : archive_blocks()) end = std::max(end, b.end());
    EXPECT_EQ(sample().size(), end);
    EXPECT_EQ(end, 0x61D942u);
}

TEST(SampleArchive, SameBytesOnEveryBuild) { EXPECT_EQ(art::build_sample_archive_image(), sample()); }

TEST(SampleArchive, IsZeroOutsideTheBlocksThatHaveArtwork) {
    std::vector<bool> generated(sample().size(), false);
    for (const ArchiveBlock& b : archive_blocks()) {
        if (art::sample_generator(b.name) != nullptr) {
            std::fill_n(generated.begin() + b.offset, b.length, true);
        }
    }
    // Stray bytes are counted and reported once, since a check on each of some six million bytes
    // could flood the output.
    std::size_t stray = 0;
    for (std::size_t i = 0; i < sample().size(); ++i) {
        if (!generated[i] && sample()[i] != 0) ++stray;
    }
    EXPECT_EQ(stray, 0u);
}

// Both programs find art in every block they read.
TEST(SampleArchive, EveryBlockHasItsGeneratorAndArt) {
    // Names are checked in both directions: here a generator without a block, below a block
    // without a generator.
    for (const char* name : art::sample_generator_names()) {
        EXPECT_NE(find_block(archive_blocks(), name), nullptr) << name;
    }
    for (const ArchiveBlock& b : archive_blocks()) {
        EXPECT_NE(art::sample_generator(b.name), nullptr) << b.name;
        const auto bytes = block_bytes(b.name);
        EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v != 0; })) << b.name;
    }
}

TEST(SampleArchive, MusicBlockIsAPiece) { EXPECT_TRUE(music::imf_commands(block_bytes("scene_music")).has_value()); }

}  // namespace
}  // namespace brim::archive

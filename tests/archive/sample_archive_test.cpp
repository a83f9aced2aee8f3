#include "art/sample_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "host/music/imf_block.h"
#include "archive/archive_builder.h"
#include "tests/archive/archive_test_support.h"
#include "archive/archive_layout.h"

namespace brim::archive {
namespace {

const std::vector<uint8_t>& sample() { return testing::sample_archive_image(); }
std::span<const uint8_t> block_bytes(const char* name) { return testing::sample_block(name); }

TEST(ArchiveLayout, HasNoOverlaps) { EXPECT_NO_THROW(check_layout(archive_blocks())); }

// The places the programs read, as their own tables give them.
TEST(ArchiveLayout, PutsBlocksWhereTheProgramsReadThem) {
    struct Expected {
        const char* name;
        uint32_t offset;
        uint32_t length;
    };
    const Expected expected[] = {
        {"scene_picture", 0x27E532, 36608},        {"scene_sprite_pixels", 0x2CD5F4, 37967},
        {"scene_sprite_directory", 0x2617C8, 136}, {"scene_music", 0x15FD11, 3589},
        {"menu_sprite_directory", 0x261686, 312},  {"menu_palette", 0x268AB0, 768},
        {"title_picture", 0x275900, 35844},        {"menu_sprite_pixels", 0x2F6F4C, 14336},
        {"intro_frame_00", 0x287464, 14336},       {"intro_frame_10", 0x2AA52C, 14336},
        {"intro_frame_19", 0x2C9DE0, 14336},       {"button_image_0", 0x61C670, 2404},
        {"button_image_1", 0x61CFDE, 2404},        {"button_image_2", 0x61BD02, 2404},
        {"info_image_1", 0x5E9BE8, 35844},         {"info_image_2", 0x5E0FB2, 35844},
    };
    for (const Expected& e : expected) {
        const ArchiveBlock* b = find_block(archive_blocks(), e.name);
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->offset, e.offset) << e.name;
        EXPECT_EQ(b->length, e.length) << e.name;
    }
    EXPECT_EQ(archive_blocks().size(), 33u);  // the 16 above and the other 17 intro frames
}

TEST(SampleArchive, IsAsLongAsTheLastBlockReaches) {
    uint32_t end = 0;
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
    std::size_t stray = 0;
    for (std::size_t i = 0; i < sample().size(); ++i) {
        if (!generated[i] && sample()[i] != 0) ++stray;
    }
    EXPECT_EQ(stray, 0u);
}

// Both programs find art in every block they read.
TEST(SampleArchive, EveryBlockHasItsGeneratorAndArt) {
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

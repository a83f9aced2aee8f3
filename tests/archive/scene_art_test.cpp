/*
 * Checks that the sample scene's art suits a display that draws sprites over a picture and erases
 * nothing. The first tests look at the picture block and at the frames unpacked from the two
 * sprite blocks: colours, sizes, opacity, differences between poses and places on screen. The
 * playback tests then run the same blocks through a model of the frame loop and compare its page
 * with a freshly repainted one. The static tests check the conditions that the playback relies on,
 * so their failures help explain one there.
 */
#include "art/animscene/scene_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/archive/scene_playback.h"
#include "tests/archive/archive_test_support.h"
#include "archive/archive_layout.h"
#include "art/sample_blocks.h"
#include "art/animscene/scene_objects.h"

namespace brim::archive {
namespace {

std::span<const uint8_t> block_bytes(const char* name) { return testing::sample_block(name); }

std::vector<SpriteFrame> sheet() {
    return unpack_sprite_sheet(block_bytes("scene_sprite_directory"), block_bytes("scene_sprite_pixels"));
}

TEST(ScenePicture, UsesNoColourZeroAndAPaletteOfDacValues) {
    const auto block = block_bytes("scene_picture");
    // The block holds 320 * 112 = 35840 pixels, followed by 768 palette bytes, three for each of
    // 256 colours.
    const auto pixels = block.first(320 * 112);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), 0);
    std::set<uint8_t> used(pixels.begin(), pixels.end());
    EXPECT_GT(used.size(), 120u) << "a real picture, not a few flat colours";
    for (std::size_t i = 0; i < 768; ++i) {
        // A DAC value has 6 bits and is stored times four, so 63 becomes 252 and the two low bits
        // are always 0.
        EXPECT_EQ(block[320 * 112 + i] % 4, 0) << "palette byte " << i;
    }
    // Every colour the picture uses is one the palette defines (not left black by mistake).
    for (const uint8_t c : used) {
        // Colour 5, for instance, has its three bytes at 35840 + 15. They are added as int, so a
        // bright colour cannot wrap round to 0.
        const auto rgb = block.subspan(320 * 112 + 3 * c, 3);
        EXPECT_GT(rgb[0] + rgb[1] + rgb[2], 0) << "colour " << int(c);
    }
}

TEST(SceneSprites, SeventeenFramesInsideTheirBlocks) {
    const std::vector<SpriteFrame> frames = sheet();
    ASSERT_EQ(frames.size(), 17u);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        EXPECT_GT(frames[n].width, 0) << "frame " << n;
        EXPECT_GT(frames[n].height, 0) << "frame " << n;
    }
}

// Nothing is erased between frames, so an object's frames must cover exactly the same pixels,
// each of them opaque, or a pose would leave traces of the one before.
TEST(SceneSprites, FramesOfOneObjectCoverTheSameRectangleOpaquely) {
    const std::vector<SpriteFrame> frames = sheet();
    for (const art::animscene::SceneObjectArt& o : art::animscene::scene_objects()) {
        // The first frame is the measure for the rest, so each object needs at least one frame;
        // at() throws if a number lies outside the sheet.
        const SpriteFrame& first = frames.at(static_cast<std::size_t>(o.frames.front()));
        for (const int n : o.frames) {
            const SpriteFrame& f = frames.at(static_cast<std::size_t>(n));
            // All frames of an object share its anchor, so equal offsets and sizes mean the same
            // screen rectangle. Pixel value 0 is transparent and would let the previous pose show
            // through.
            EXPECT_EQ(f.offset_x, first.offset_x) << o.name << " frame " << n;
            EXPECT_EQ(f.offset_y, first.offset_y) << o.name << " frame " << n;
            EXPECT_EQ(f.width, first.width) << o.name << " frame " << n;
            EXPECT_EQ(f.height, first.height) << o.name << " frame " << n;
            EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), 0), 0) << o.name << " frame " << n;
        }
    }
}

TEST(SceneSprites, EveryPoseLooksDifferent) {
    const std::vector<SpriteFrame> frames = sheet();
    for (const art::animscene::SceneObjectArt& o : art::animscene::scene_objects()) {
        for (std::size_t i = 0; i < o.frames.size(); ++i) {
            for (std::size_t j = i + 1; j < o.frames.size(); ++j) {
                const auto& a = frames[static_cast<std::size_t>(o.frames[i])].pixels;
                const auto& b = frames[static_cast<std::size_t>(o.frames[j])].pixels;
                std::size_t differ = 0;
                // The comparison adds 0 or 1. `b` is indexed up to the length of `a`, which relies
                // on the frames of one object being equal in size, as the test above requires.
                for (std::size_t k = 0; k < a.size(); ++k) differ += a[k] != b[k];
                EXPECT_GE(differ, 8u) << o.name << ": frames " << o.frames[i] << " and " << o.frames[j];
            }
        }
    }
}

// x1 and y1 lie one past the last pixel, so the width is x1 - x0.
struct ScreenRect {
    int x0, y0, x1, y1;
};

TEST(SceneSprites, ObjectsStayInThePictureBandAndApartFromEachOther) {
    const std::vector<SpriteFrame> frames = sheet();
    std::vector<ScreenRect> rects;
    for (const art::animscene::SceneObjectArt& o : art::animscene::scene_objects()) {
        // One frame stands for the object, because its other frames must cover the same rectangle.
        const SpriteFrame& f = frames.at(static_cast<std::size_t>(o.frames.front()));
        const ScreenRect r{o.anchor_x + f.offset_x, o.anchor_y + f.offset_y, o.anchor_x + f.offset_x + f.width,
                           o.anchor_y + f.offset_y + f.height};
        EXPECT_GE(r.x0, 0) << o.name;
        EXPECT_LE(r.x1, 320) << o.name;
        // The picture band is rows 40 to 151, 112 rows in all, so y1 may be 152.
        EXPECT_GE(r.y0, 40) << o.name;
        EXPECT_LE(r.y1, 152) << o.name;
        for (const ScreenRect& other : rects) {
            // Touching edges count as apart: columns 10 to 20 and 20 to 30 share no pixel, since
            // the end is exclusive.
            const bool apart = r.x1 <= other.x0 || other.x1 <= r.x0 || r.y1 <= other.y0 || other.y1 <= r.y0;
            EXPECT_TRUE(apart) << o.name << " overlaps an earlier object";
        }
        rects.push_back(r);
    }
}

// The whole run as the program plays it: every frame on screen must look as if the page had
// been repainted from the picture, although nothing is ever erased.
TEST(ScenePlayback, EveryShownFrameIsClean) {
    testing::ScenePlayback play(block_bytes("scene_picture"), block_bytes("scene_sprite_directory"),
                                block_bytes("scene_sprite_pixels"));
    std::set<std::array<int, 6>> poses;
    for (int pass = 1; pass <= 420; ++pass) {
        play.pass();
        // The test stops at the first bad pass, as a leftover pixel could stay on the page and
        // fail the following passes too.
        ASSERT_EQ(play.shown(), play.clean()) << "pass " << pass;
        poses.insert(play.frames());
    }
    // A scene that stood still would also be clean, so the run must show more than 20 different
    // combinations of the six frame numbers.
    EXPECT_GT(poses.size(), 20u);
}

// Before the first pass the screen shows the bare picture; it must already look like the scene.
TEST(ScenePlayback, PictureAloneShowsTheFirstPoses) {
    testing::ScenePlayback play(block_bytes("scene_picture"), block_bytes("scene_sprite_directory"),
                                block_bytes("scene_sprite_pixels"));
    // This has to be a copy: shown() returns a reference to a page, which later passes may draw
    // over.
    const std::vector<uint8_t> bare = play.shown();
    play.pass();
    EXPECT_EQ(play.shown(), bare);
}

}  // namespace
}  // namespace brim::archive

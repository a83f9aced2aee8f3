/*
 * Plays six sprite tracks over two copies of the picture, counting time in passes. The constructor
 * puts the picture on both pages and sets each track to its first step; pass() then counts down,
 * picks frames, draws them on the hidden page and swaps. clean() draws the same current frames on
 * an untouched picture, so a test can compare the two after a pass.
 */
#include "tests/archive/scene_playback.h"

#include <algorithm>

namespace brim::archive::testing {

namespace {

// LOOP and HOLD stand in a step's frame field and end a track. pass() looks one step ahead, so a
// track without such an end would be read past its last step.
constexpr int LOOP = -1;
constexpr int HOLD = -2;

// The delay counts passes and must be at least 1 in a real step; the 0 beside a marker is never
// loaded.
struct Step {
    int frame;
    int delay;
};

// The scene program's six tracks and object places.
const std::array<std::vector<Step>, 6> TRACKS = {{
    {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {LOOP, 0}},
    {{5, 70}, {6, 7}, {7, 140}, {6, 7}, {5, 7}, {4, 7}, {HOLD, 0}},
    {{8, 140}, {9, 140}, {8, 140}, {HOLD, 0}},
    {{10, 105}, {11, 7}, {12, 140}, {11, 7}, {10, 70}, {11, 7}, {12, 140}, {11, 7}, {10, 70}, {LOOP, 0}},
    {{13, 160}, {14, 140}, {13, 70}, {14, 140}, {LOOP, 0}},
    {{15, 48}, {16, 140}, {15, 91}, {16, 140}, {LOOP, 0}},
}};

constexpr std::array<std::array<int, 2>, 6> ANCHORS = {
    {{102, 40}, {30, 98}, {1, 122}, {267, 119}, {93, 122}, {237, 117}}};

constexpr int BAND_TOP = 40;
constexpr int PICTURE_H = 112;

}  // namespace

ScenePlayback::ScenePlayback(std::span<const uint8_t> picture_block, std::span<const uint8_t> directory,
                             std::span<const uint8_t> pixels)
    : picture_page_(SCREEN_W * SCREEN_H, 0), sprites_(unpack_sprite_sheet(directory, pixels)) {
    std::copy_n(picture_block.begin(), SCREEN_W * PICTURE_H, picture_page_.begin() + SCREEN_W * BAND_TOP);
    std::copy_n(picture_block.begin() + SCREEN_W * PICTURE_H, 768, palette_.begin());
    // Both pages need the picture, since they are shown in turn and pass() draws sprites only.
    pages_ = {picture_page_, picture_page_};
    for (std::size_t o = 0; o < TRACKS.size(); ++o) {
        index_[o] = 0;
        countdown_[o] = TRACKS[o][0].delay;
        frame_[o] = TRACKS[o][0].frame;
    }
}

void ScenePlayback::draw(std::vector<uint8_t>& page, int frame, int x, int y) const {
    const SpriteFrame& s = sprites_.at(static_cast<std::size_t>(frame));
    for (int r = 0; r < s.height; ++r) {
        for (int c = 0; c < s.width; ++c) {
            const int sx = x + s.offset_x + c;
            const int sy = y + s.offset_y + r;
            const uint8_t p = s.pixels[static_cast<std::size_t>(r * s.width + c)];
            // Colour 0 is transparent, and pixels off the screen are dropped rather than wrapped
            // into a neighbouring row.
            if (p != 0 && sx >= 0 && sx < SCREEN_W && sy >= 0 && sy < SCREEN_H) {
                page[static_cast<std::size_t>(sy * SCREEN_W + sx)] = p;
            }
        }
    }
}

void ScenePlayback::pass() {
    std::vector<uint8_t>& page = pages_[1 - shown_];
    for (std::size_t o = 0; o < TRACKS.size(); ++o) {
        const std::vector<Step>& track = TRACKS[o];
        // In track 0 the countdown of 7 reaches 0 on pass 7, so frame 0 is drawn on passes 1 to 6
        // and frame 1 on 7 to 13. On pass 28 LOOP leads back to frame 0.
        if (--countdown_[o] == 0) {
            // Before HOLD the index stays put and the last real step is loaded again, so its frame
            // remains.
            if (track[static_cast<std::size_t>(index_[o] + 1)].frame != HOLD) {
                ++index_[o];
                if (track[static_cast<std::size_t>(index_[o])].frame == LOOP) {
                    index_[o] = 0;
                }
            }
            countdown_[o] = track[static_cast<std::size_t>(index_[o])].delay;
            frame_[o] = track[static_cast<std::size_t>(index_[o])].frame;
        }
        // Drawn even when the frame is unchanged: the other page may still carry the previous
        // pose, as on pass 8 after the change on pass 7.
        draw(page, frame_[o], ANCHORS[o][0], ANCHORS[o][1]);
    }
    shown_ = 1 - shown_;
}

std::vector<uint8_t> ScenePlayback::clean() const {
    std::vector<uint8_t> page = picture_page_;
    for (std::size_t o = 0; o < TRACKS.size(); ++o) {
        draw(page, frame_[o], ANCHORS[o][0], ANCHORS[o][1]);
    }
    return page;
}

}  // namespace brim::archive::testing

// A model of how the scene program shows the sample scene: the picture in the band of two video
// pages that take turns, the six objects stepping along their tracks and drawn straight over the
// draw page each pass, nothing erased. Lets tests and the preview see every frame a user sees.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "archive/sprite_sheet_blocks.h"

namespace brim::archive::testing {

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 200;

class ScenePlayback {
public:
    // `picture_block` is the scene's PictureBlock; `directory` and `pixels` its sprite blocks.
    ScenePlayback(std::span<const uint8_t> picture_block, std::span<const uint8_t> directory,
                  std::span<const uint8_t> pixels);

    // One pass of the frame loop: tracks advance, the six objects are drawn into the draw page,
    // and that page becomes the one shown.
    void pass();

    const std::vector<uint8_t>& shown() const { return pages_[shown_]; }
    const std::array<int, 6>& frames() const { return frame_; }
    // What the screen would show had the page been repainted from the picture this pass.
    std::vector<uint8_t> clean() const;
    std::span<const uint8_t> palette() const { return palette_; }

private:
    void draw(std::vector<uint8_t>& page, int frame, int x, int y) const;

    std::vector<uint8_t> picture_page_;
    std::array<uint8_t, 768> palette_{};
    std::vector<SpriteFrame> sprites_;
    std::array<std::vector<uint8_t>, 2> pages_;
    int shown_ = 0;
    std::array<int, 6> frame_{};
    std::array<int, 6> countdown_{};
    std::array<int, 6> index_{};
};

}  // namespace brim::archive::testing

// The scene of the animated program, made by code: its picture, palette and 17 sprite frames.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "art/paint/pixel_canvas.h"
#include "archive/sprite_sheet_blocks.h"

namespace brim::art::animscene {

struct SceneArt {
    Canvas picture{320, 112, 1};  // shows every object in its first pose
    std::array<uint8_t, 768> palette{};
    std::vector<archive::SpriteFrame> frames;  // indexed by sprite frame number
};

// The same bytes on every call.
SceneArt make_scene_art();

}  // namespace brim::art::animscene

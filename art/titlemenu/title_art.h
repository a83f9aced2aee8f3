// The title menu's art, made by code: its palette, the twenty intro frames, the title picture,
// the menu's sprites, the three buttons and the two information screens, and the archive blocks
// they make.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "art/paint/palette_ramps.h"
#include "art/paint/pixel_canvas.h"
#include "archive/sprite_sheet_blocks.h"
#include "titlemenu/menu_blocks.h"

namespace brim::art::titlemenu {

struct TitleArt {
    Palette palette{};
    Canvas picture{320, 112, 1};
    std::vector<archive::SpriteFrame> frames;  // the sheet's 39 frames: 0..19 intro, 20..38 menu
    std::vector<Canvas> buttons;               // 80 x 30, button 0, 1, 2
    std::vector<Canvas> info_screens;          // 320 x 112, for button 1 and button 2
};

// The same bytes on every call.
TitleArt make_title_art();

// The sheet as the title menu reads it: the directory, one pixel block per intro frame (each
// frame's pixels from its block's start) and the menu's pixel block, in which frames with the
// same pixels share them. Throws std::length_error if the menu's frames do not fit.
struct TitleSheetBlocks {
    std::vector<uint8_t> directory;
    std::vector<std::vector<uint8_t>> intro_blocks;
    std::vector<uint8_t> menu_block;
};
TitleSheetBlocks pack_title_sheet(const std::vector<archive::SpriteFrame>& frames);

}  // namespace brim::art::titlemenu

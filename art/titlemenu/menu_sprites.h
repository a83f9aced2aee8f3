// The menu's sprites, frames 20 to 38 of the title menu's sheet: the three animations that play
// over the title picture before the menu appears (the lighthouse's light flaring, the brig's
// pennant waving, a gleam running over the gold letters), the mouse pointer, and the highlights
// of a pressed menu button and of the back button.
#pragma once

#include <array>

#include "art/paint/palette_ramps.h"
#include "art/paint/pixel_canvas.h"
#include "archive/sprite_sheet_blocks.h"

namespace brim::art::titlemenu {

inline constexpr int MENU_FIRST_FRAME = 20;
inline constexpr int MENU_FRAMES = 19;  // 20..38
inline constexpr int POINTER_FRAME = 36;
inline constexpr int HIGHLIGHT_FRAME = 37;
inline constexpr int BACK_HIGHLIGHT_FRAME = 38;
inline constexpr int POINTER_TIP_X = 6;  // from the pointer's anchor
inline constexpr int POINTER_TIP_Y = 1;

// Where the program puts each frame's anchor (screen pixels): the animations' and highlights'
// fixed anchors; the pointer's follows the mouse.
struct Anchor {
    int x, y;
};
Anchor menu_frame_anchor(int frame);

// The pennant on the brig's mainmast in pose 0, 1 or 2; pose 0 is in the picture.
void paint_pennant(Canvas& c, int pose);

// Frames 20..38 (index 0 = frame 20). `backdrop` is the title picture without the pennant,
// `picture` the finished title picture.
std::array<archive::SpriteFrame, MENU_FRAMES> make_menu_sprites(const Canvas& backdrop, const Canvas& picture,
                                                                const Palette& pal);

}  // namespace brim::art::titlemenu

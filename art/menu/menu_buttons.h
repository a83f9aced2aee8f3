// The menu's three buttons (80 x 30 each, drawn opaque at (60 + 85 i, 145)) and the two
// information screens (320 x 112 at (0, 40)) with their back button.
#pragma once

#include <string_view>

#include "art/paint/palette_ramps.h"
#include "art/paint/pixel_canvas.h"

namespace brim::art::title {

inline constexpr int BUTTON_WIDTH = 80;
inline constexpr int BUTTON_HEIGHT = 30;
inline constexpr int BUTTON_TOP = 145;  // screen row
inline constexpr int button_left(int i) { return 60 + 85 * i; }

// The back button's place in an information screen (its hot spot, in image rows).
inline constexpr int BACK_X = 241;
inline constexpr int BACK_Y = 89;
inline constexpr int BACK_WIDTH = 73;
inline constexpr int BACK_HEIGHT = 18;

// Button i as a plaque; its rounded corners show the title picture behind them, or the black
// below the picture, so the opaque image reads as a rounded board.
Canvas draw_button(int i, const Canvas& title_picture, const Palette& pal);

// Information screen 1 (how to play) or 2 (who made it), with the back button.
Canvas draw_info_screen(int which, const Palette& pal);

}  // namespace brim::art::title

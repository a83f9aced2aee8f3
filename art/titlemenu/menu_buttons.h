// The menu's three buttons (drawn opaque where titlemenu/menu_layout.h puts them) and the two
// information screens (320 x 112 at the top of the picture band) with their back button.
#pragma once

#include <string_view>

#include "art/paint/palette_ramps.h"
#include "art/paint/pixel_canvas.h"
#include "titlemenu/menu_layout.h"

namespace brim::art::titlemenu {

// Where the program draws the buttons and tests them (titlemenu/menu_layout.h).
inline constexpr int BUTTON_WIDTH = MENU_BUTTON_WIDTH;
inline constexpr int BUTTON_HEIGHT = MENU_BUTTON_HEIGHT;
inline constexpr int BUTTON_TOP = MENU_BUTTON_TOP;  // screen row
inline constexpr int button_left(int i) { return menu_button_left(static_cast<int16_t>(i)); }

// The back button's place in an information screen (its hot spot, in image rows).
inline constexpr int BACK_X = BACK_BUTTON_LEFT;
inline constexpr int BACK_Y = BACK_BUTTON_TOP - INFO_IMAGE_TOP;
inline constexpr int BACK_WIDTH = BACK_BUTTON_WIDTH;
inline constexpr int BACK_HEIGHT = BACK_BUTTON_HEIGHT;

// Button i as a plaque; its rounded corners show the title picture behind them, or the black
// below the picture, so the opaque image reads as a rounded board.
Canvas draw_button(int i, const Canvas& title_picture, const Palette& pal);

// Information screen 1 (how to play) or 2 (who made it), with the back button.
Canvas draw_info_screen(int which, const Palette& pal);

}  // namespace brim::art::titlemenu

// A signboard, the menu's button: a rounded board of dark planks in a brass rim, its label in
// brass letters cut into the wood. The buttons of the menu and the information screens' back
// button are such plaques, and their highlights follow the same rounded outline.
#pragma once

#include <string_view>

#include "art/paint/colour_match.h"
#include "art/paint/palette_ramps.h"
#include "art/paint/pixel_canvas.h"
#include "art/paint/text_render.h"

namespace brim::art {

inline constexpr int PLAQUE_CORNER = 5;

// Whether pixel (x, y) of a w x h plaque lies inside its rounded outline.
bool plaque_inside(int w, int h, int x, int y);
// Pixels of the outline that are at most `depth` pixels in from its edge.
bool plaque_rim(int w, int h, int x, int y, int depth);

// The two ramps of the palette a plaque is painted in, dark to light.
struct PlaqueColours {
    Ramp rim;    // the metal of the rim, the nails and the letters
    Ramp board;  // the planks
};

// Paints the plaque with its top-left pixel at (x, y); pixels outside its outline keep what the
// canvas held there. The label is centred, in `style`.
void paint_plaque(Canvas& c, const Palette& pal, const PlaqueColours& colours, int x, int y, int w, int h,
                  std::string_view label, const TextStyle& style);

// Letters on a canvas: each pixel the mix of what lies there and `ink` by the letter's coverage,
// matched into `colours`. The mask's top-left pixel goes to (x, y).
void blend_text(Canvas& c, const ColourMatcher& colours, const TextMask& mask, int x, int y, Rgb ink);

// The rows of a mask that hold ink: first and one past the last.
struct InkRows {
    int top = 0;
    int bottom = 0;
};
InkRows ink_rows(const TextMask& mask);

}  // namespace brim::art

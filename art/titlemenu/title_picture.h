// The title picture: the bay of Brimmelstan at dusk seen from the quay, with a lighthouse, a
// ship at anchor, the village on its hill and the game's name in the sky.
#pragma once

#include "art/paint/pixel_canvas.h"

namespace brim::art::titlemenu {

// Sky with the setting sun and evening clouds, far hills, the bay with the sun's glitter.
void paint_sky_and_bay(Canvas& c);
// The lighthouse and its rocks, the ship, the village, the quay in front.
void paint_harbour(Canvas& c);
void paint_lighthouse(Canvas& c);
void paint_ship(Canvas& c);
// The game's name in gold over the sky.
void paint_lettering(Canvas& c);

// 320 x 112, colours 1..146 only; without the pennant, which the menu's sprites own.
Canvas draw_title_picture();

}  // namespace brim::art::titlemenu

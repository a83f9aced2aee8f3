// The still picture of the scene, without the six animated objects.
#pragma once

#include "art/paint/pixel_canvas.h"

namespace brim::art::animscene {

// Sky with clouds and a setting sun, far hills, the harbour water with the sun's glitter.
void paint_sky_and_sea(Canvas& c);
// The hill with the windmill's tower, three houses and the quay.
void paint_village(Canvas& c);

// 320 x 112, no pixel of colour 0.
Canvas draw_backdrop();

}  // namespace brim::art::animscene

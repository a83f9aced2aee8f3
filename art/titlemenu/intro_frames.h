// The intro: twenty frames of 128 x 112 on the band's colour, in which an emblem forms: a spark,
// a gold ring drawn round by it, the dusk sky and sea opening inside, and a brig sailing in.
// Every frame is opaque and fills its whole rectangle, so each one covers whatever the frames
// before it left on the page; their edges are the band's colour, so they join the band unseen.
#pragma once

#include "art/paint/pixel_canvas.h"

namespace brim::art::titlemenu {

inline constexpr int INTRO_FRAMES = 20;
inline constexpr int INTRO_WIDTH = 128;
inline constexpr int INTRO_HEIGHT = 112;

// Frame 0 to 19, in colours 148..255 only.
Canvas draw_intro_frame(int frame);

}  // namespace brim::art::titlemenu

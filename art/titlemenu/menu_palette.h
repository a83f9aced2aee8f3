// The title menu's colours. The title picture is faded in over entries 1..146 while the intro
// still shows 148..255, so the two halves are apart: the picture's materials below 147, the
// intro's night and gold above it (149 is the band the intro plays on), then the colours of the
// parchment, buttons and pointer, which are drawn only when the whole palette is lit.
// Entries 0 and 147 stay black: the DAC shows them black until the last fade covers all 256.
#pragma once

#include "art/paint/palette_ramps.h"

namespace brim::art::titlemenu {

// Entries of the title picture.
inline constexpr Ramp SKY = {1, 28};  // indigo at the top down to gold at the horizon
inline constexpr Ramp SUN = {29, 6};
inline constexpr Ramp SEA = {35, 18};
inline constexpr Ramp GLINT = {53, 6};  // the sun's path on the water
inline constexpr Ramp HAZE = {59, 6};   // far hills
inline constexpr Ramp GREEN = {65, 10};
inline constexpr Ramp STONE = {75, 12};
inline constexpr Ramp WOOD = {87, 10};
inline constexpr Ramp ROOF = {97, 8};
inline constexpr Ramp WALL = {105, 10};
inline constexpr Ramp LAMP = {115, 6};  // lit windows, the lighthouse's light
inline constexpr Ramp WHITE = {121, 6};
inline constexpr Ramp GOLD = {127, 16};  // the lettering: dark bronze rim to pale gold
inline constexpr Ramp INK = {143, 4};    // outlines and the deepest shadows
inline constexpr int PICTURE_LAST = 146;

// Entries of the intro (and free for the menu's sprites too).
inline constexpr uint8_t BAND = 149;        // the colour the intro plays on
inline constexpr Ramp NIGHT = {148, 16};    // BAND is its second entry; glows climb the ramp
inline constexpr Ramp MEDAL = {164, 16};    // the emblem's gold
inline constexpr Ramp DUSK = {180, 12};     // the emblem's sky and sea
inline constexpr Ramp SHADOW = {192, 6};    // the ship's silhouette
inline constexpr int INTRO_FIRST = 148;

// Entries of the menu's own images, drawn after the fades.
inline constexpr Ramp PAPER = {198, 16};  // brown ink to pale parchment
inline constexpr Ramp SEAL = {214, 6};    // red wax
inline constexpr Ramp BRASS = {220, 12};  // button rims and highlights
inline constexpr Ramp PLANK = {232, 12};  // button boards
inline constexpr Ramp GLOW = {244, 8};    // the pressed button's glow
inline constexpr Ramp POINTER = {252, 4}; // black outline to white

Palette menu_palette();

}  // namespace brim::art::titlemenu

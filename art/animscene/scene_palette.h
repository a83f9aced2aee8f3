// The scene's colours: a harbour village at dusk. Each material is a ramp from shadow to light;
// entry 0 stays black and is never used by the picture, so that every sprite pixel can be opaque.
#pragma once

#include <array>
#include <cstdint>

#include "art/paint/pixel_canvas.h"

namespace brim::art::animscene {

inline constexpr Ramp SKY = {1, 40};  // indigo at the top down to gold at the horizon
inline constexpr Ramp SUN = {41, 8};
inline constexpr Ramp SEA = {49, 24};
inline constexpr Ramp GLINT = {73, 8};  // the sun's path on the water
inline constexpr Ramp HAZE = {81, 8};   // far hills
inline constexpr Ramp GREEN = {89, 12};
inline constexpr Ramp STONE = {101, 14};
inline constexpr Ramp WOOD = {115, 12};
inline constexpr Ramp ROOF = {127, 10};
inline constexpr Ramp WALL = {137, 12};
inline constexpr Ramp LAMP = {149, 8};  // lit windows, lanterns
inline constexpr Ramp SKIN = {157, 6};
inline constexpr Ramp BLUE = {163, 6};
inline constexpr Ramp RED = {169, 6};
inline constexpr Ramp GINGER = {175, 6};
inline constexpr Ramp WHITE = {181, 8};
inline constexpr Ramp INK = {189, 6};  // outlines and the deepest shadows

// 768 bytes in 8-bit form: each value a multiple of 4 (4 x the DAC value).
std::array<uint8_t, 768> scene_palette();

}  // namespace brim::art::animscene

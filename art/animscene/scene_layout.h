// Where things stand in the scene picture (320 x 112, row 0 = screen row 40): shared by the
// backdrop and the animated objects, which must agree on them.
#pragma once

namespace brim::art::animscene {

inline constexpr int WIDTH = 320;
inline constexpr int HEIGHT = 112;
inline constexpr int BAND_TOP = 40;  // screen row of picture row 0

inline constexpr int HORIZON = 66;
inline constexpr double SUN_X = 226.0;
inline constexpr double SUN_Y = 58.0;
inline constexpr double SUN_R = 9.0;

// The quay runs along the bottom left: houses stand on its top, its stone face drops into the
// harbour water, and open water lies to its right.
inline constexpr int QUAY_TOP = 88;    // back of the quay, foot of the houses
inline constexpr int QUAY_EDGE = 95;   // front edge of the quay's top
inline constexpr int WATERLINE = 103;  // foot of the quay's face
inline constexpr int QUAY_END = 180;   // x where the quay ends

inline constexpr double MILL_X = 126.0;  // the windmill's axle
inline constexpr double MILL_Y = 23.0;
inline constexpr double SAIL_LENGTH = 22.0;

inline constexpr int POST_X = 249;  // the mooring post the gull sits on
inline constexpr int POST_TOP = 89;

}  // namespace brim::art::animscene

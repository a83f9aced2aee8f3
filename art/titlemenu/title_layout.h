// Where things stand in the title picture (320 x 112, row 0 = screen row 40): shared by the
// picture, its lettering and the menu's sprites, which must agree on them.
#pragma once

namespace brim::art::titlemenu {

inline constexpr int WIDTH = 320;
inline constexpr int HEIGHT = 112;
inline constexpr int BAND_TOP = 40;  // screen row of picture row 0

inline constexpr int HORIZON = 68;
inline constexpr double SUN_X = 214.0;
inline constexpr double SUN_Y = 67.0;
inline constexpr double SUN_R = 13.0;

// The lettering of the game's name, centred in the upper sky.
inline constexpr double TITLE_CENTRE_X = 160.0;
inline constexpr int TITLE_BASELINE = 38;

// The lighthouse on its rocks at the left; its light flares while the first button's
// animation plays.
inline constexpr double LIGHT_X = 40.0;
inline constexpr double LIGHT_Y = 49.0;  // the lamp's centre
inline constexpr int ROCK_TOP = 84;

// The ship riding at anchor in the middle of the bay; its pennant waves for the second button.
inline constexpr double SHIP_X = 158.0;  // middle of the hull
inline constexpr int WATERLINE = 90;
inline constexpr double MAINMAST_X = 168.0;
inline constexpr int MAINMAST_TOP = 46;
inline constexpr double FOREMAST_X = 146.0;
inline constexpr int FOREMAST_TOP = 52;

// The quay in front, its edge across the whole picture; the buttons hang below it.
inline constexpr int QUAY_TOP = 100;

}  // namespace brim::art::titlemenu

// Where the title menu's blocks lie in the host's data archive, and how long each is. The sample
// archive's layout (archive/archive_layout.h) is made from these, so the two cannot drift apart.
#pragma once

#include <stdint.h>

constexpr uint16_t MENU_SPRITES = 39;  // the sheet's entries: the intro's frames, then the menu's sprites
constexpr uint32_t MENU_SPRITE_DIRECTORY = 0x261686;
constexpr uint16_t MENU_SPRITE_DIRECTORY_BYTES = MENU_SPRITES * 8;  // 8-byte SpriteEntry records
constexpr uint32_t MENU_PALETTE = 0x268AB0;
constexpr uint32_t TITLE_PICTURE = 0x275900;
constexpr uint16_t TITLE_PICTURE_BYTES = 35844;  // a 320 x 112 picture and 4 unused bytes
constexpr uint32_t MENU_SPRITE_PIXELS = 0x2F6F4C;
constexpr uint16_t SPRITE_PIXEL_BLOCK_BYTES = 14336;  // an intro frame, or the menu's sprites
constexpr uint16_t BUTTON_IMAGE_BYTES = 2404;         // an 80 x 30 headed image
constexpr uint32_t INFO_IMAGE_1 = 0x5E9BE8;
constexpr uint32_t INFO_IMAGE_2 = 0x5E0FB2;
constexpr uint16_t INFO_IMAGE_BYTES = 35844;  // a 320 x 112 headed image

constexpr uint16_t INTRO_FRAMES = 20;
constexpr uint16_t MENU_BUTTONS = 3;

// 14356 bytes apart: each 14336-byte frame, then 20 bytes nobody reads.
inline constexpr uint32_t intro_frame_offsets[INTRO_FRAMES] = {
    0x287464, 0x28AC78, 0x28E48C, 0x291CA0, 0x2954B4, 0x298CC8, 0x29C4DC, 0x29FCF0, 0x2A3504, 0x2A6D18,
    0x2AA52C, 0x2ADD40, 0x2B1554, 0x2B4D68, 0x2B857C, 0x2BBD90, 0x2BF5A4, 0x2C2DB8, 0x2C65CC, 0x2C9DE0,
};

inline constexpr uint32_t button_image_offsets[MENU_BUTTONS] = {0x61C670, 0x61CFDE, 0x61BD02};

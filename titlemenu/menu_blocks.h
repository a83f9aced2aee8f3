// Where the title menu's blocks lie in the host's data archive, and how long each is.
#pragma once

#include <stdint.h>

constexpr uint32_t MENU_SPRITE_DIRECTORY = 0x261686;
constexpr uint16_t MENU_SPRITE_DIRECTORY_BYTES = 312;  // 39 SpriteEntry records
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

extern const uint32_t intro_frame_offsets[INTRO_FRAMES];
extern const uint32_t button_image_offsets[MENU_BUTTONS];

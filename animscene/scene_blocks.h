// Where the scene's blocks lie in the host's data archive, and how long each is. The sample
// archive's layout (archive/archive_layout.h) is made from these, so the two cannot drift apart.
#pragma once

#include <stdint.h>

constexpr uint32_t SCENE_MUSIC = 0x15FD11;
constexpr uint16_t SCENE_MUSIC_BYTES = 3589;
constexpr uint32_t SCENE_SPRITE_DIRECTORY = 0x2617C8;
constexpr uint16_t SCENE_SPRITES = 17;
constexpr uint16_t SCENE_SPRITE_DIRECTORY_BYTES = 8 * SCENE_SPRITES;  // a SpriteEntry each
constexpr uint32_t SCENE_PICTURE = 0x27E532;
constexpr uint16_t SCENE_PICTURE_BYTES = 36608;  // a 320 x 112 picture, then its palette
constexpr uint32_t SCENE_SPRITE_PIXELS = 0x2CD5F4;
constexpr uint16_t SCENE_SPRITE_PIXEL_BYTES = 37967;

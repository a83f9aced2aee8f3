// The title menu's own static state.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

extern int16_t frames_left;  // the menu's frame budget
extern FarPtr picture_buffer;
extern FarPtr sprite_pixel_buffer;
extern FarPtr sprite_directory_buffer;

void frames_left_init();

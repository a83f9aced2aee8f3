// The scene program's own static state.
#pragma once

#include <stdint.h>

#include "platform/platform.h"

extern uint16_t frames_left;  // the scene's frame budget
extern FarPtr picture_buffer;
extern FarPtr sprite_pixel_buffer;
extern FarPtr sprite_directory_buffer;

void frames_left_init();

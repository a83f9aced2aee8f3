// The title menu's own static state.
#pragma once

#include <stdint.h>

extern int16_t frames_left;  // the menu's frame budget

void frames_left_init();

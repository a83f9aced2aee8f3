// PC keyboard scan codes (set 1) of the keys of a window's keyboard.
#pragma once

#include <SDL2/SDL_scancode.h>
#include <stdint.h>

// 0 for a key the PC keyboard has no code for here.
uint8_t pc_scan_code(SDL_Scancode key);

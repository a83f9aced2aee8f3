// Palettes in the DAC, their two forms, and the fades.
#pragma once

#include <stdint.h>

#include "display/palette_size.h"

extern uint8_t main_palette[PALETTE_BYTES];    // 8-bit form (the title menu keeps it in DAC form at times)
extern uint8_t work_palette[PALETTE_BYTES];    // DAC form, written by the fades
extern uint8_t source_palette[PALETTE_BYTES];  // 8-bit form, where fade_to starts

// The kinds of fade inspect_note tells of.
constexpr int16_t FADE_IN = 1;
constexpr int16_t FADE_OUT = 2;
constexpr int16_t FADE_CROSS = 3;

void dac_load(uint16_t first, uint16_t count, const uint8_t* palette);
void dac_load_synced(uint16_t first, uint16_t count, const uint8_t* palette);
void dac_blank();
void palette_to_dac(uint8_t* palette);
void palette_to_8bit(uint8_t* palette);
void fade_in(uint16_t first, uint16_t count, const uint8_t* palette);
void fade_out(uint16_t first, uint16_t count, const uint8_t* palette);
void palette_fade_in();
void palette_fade_out();
void palette_fade_out_dac();
void fade_to(uint16_t first, uint16_t count, uint16_t frames_per_step);

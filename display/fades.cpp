// Fades between black and a palette in 33 steps, one DAC update at the start of each retrace.
// Level runs 0..128 in steps of 4; (byte * level) >> 9 stays within 16 bits (at most 32640) and
// gives exactly byte >> 2, the DAC form, at level 128.
#include "display/palette.h"
#include "platform/platform.h"

namespace {

constexpr int16_t FULL_LEVEL = 128;
constexpr int16_t LEVEL_STEP = 4;

void fade_step(uint16_t first, uint16_t count, const uint8_t* palette, uint16_t level) {
    const uint16_t end = static_cast<uint16_t>(3 * (first + count));
    for (uint16_t i = static_cast<uint16_t>(3 * first); i < end; ++i)
        work_palette[i] = static_cast<uint8_t>(static_cast<uint16_t>(palette[i] * level) >> 9);
    dac_load_synced(first, count, work_palette);
}

}  // namespace

void fade_in(uint16_t first, uint16_t count, const uint8_t* palette) {
    for (int16_t level = 0; level <= FULL_LEVEL; level = static_cast<int16_t>(level + LEVEL_STEP)) {
        inspect_note(InspectNote::FadeStep, FADE_IN, static_cast<int16_t>(level / LEVEL_STEP));
        fade_step(first, count, palette, static_cast<uint16_t>(level));
    }
    inspect_note(InspectNote::FadeEnd);
}

void fade_out(uint16_t first, uint16_t count, const uint8_t* palette) {
    for (int16_t level = FULL_LEVEL; level >= 0; level = static_cast<int16_t>(level - LEVEL_STEP)) {
        inspect_note(InspectNote::FadeStep, FADE_OUT, static_cast<int16_t>((FULL_LEVEL - level) / LEVEL_STEP));
        fade_step(first, count, palette, static_cast<uint16_t>(level));
    }
    inspect_note(InspectNote::FadeEnd);
}

void palette_fade_in() { fade_in(0, 256, main_palette); }

void palette_fade_out() { fade_out(0, 256, main_palette); }

// The cross-fade from source_palette to main_palette in 33 steps of k frames each.
#include "display/pacing.h"
#include "display/palette.h"
#include "platform/platform.h"

uint8_t source_palette[PALETTE_BYTES];

namespace {
constexpr int16_t LAST_STEP = 32;
}

void fade_to(uint16_t first, uint16_t count, uint16_t frames_per_step) {
    const uint16_t begin = static_cast<uint16_t>(3 * first);
    const uint16_t end = static_cast<uint16_t>(3 * (first + count));
    int16_t delta[PALETTE_BYTES];
    for (uint16_t i = begin; i < end; ++i)
        delta[i] = static_cast<int16_t>(main_palette[i] - source_palette[i]);

    for (int16_t s = 0; s <= LAST_STEP; ++s) {
        inspect_note(InspectNote::FadeStep, FADE_CROSS, s);
        // s * delta fits 16 bits (at most 32 * 255); the arithmetic shift floors negative products,
        // and step 32 lands exactly on the target.
        for (uint16_t i = begin; i < end; ++i) {
            const int16_t product = static_cast<int16_t>(s * delta[i]);
            const int16_t value = static_cast<int16_t>(source_palette[i] + (product >> 5));
            work_palette[i] = static_cast<uint8_t>(value >> 2);
        }
        frames_wait(frames_per_step);
        dac_load(first, count, work_palette);
    }
    inspect_note(InspectNote::FadeEnd);
}

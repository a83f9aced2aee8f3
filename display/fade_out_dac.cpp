// The fade to black for when main_palette is held in DAC form: back to 8-bit form first.
#include "display/palette.h"

void palette_fade_out_dac() {
    palette_to_8bit(main_palette);
    palette_fade_out();
}

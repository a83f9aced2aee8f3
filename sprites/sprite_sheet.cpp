// The program's sprite sheet and the reading of its directory.
#include "sprites/sprite_sheet.h"

SpriteSheet sprite_sheet;

SpriteEntry sprite_entry(uint16_t frame) {
    const FarPtr p = far_add(sprite_sheet.directory, static_cast<uint16_t>(frame * SPRITE_ENTRY_BYTES));
    SpriteEntry e;
    e.pixel_offset = far_read16(p);
    e.offset_x = far_read8(far_add(p, 2));
    e.offset_y = far_read8(far_add(p, 3));
    e.width = far_read8(far_add(p, 4));
    e.height = far_read8(far_add(p, 5));
    e.mirrored_offset_x = far_read8(far_add(p, 6));
    e.reserved = 0;  // not used by anything
    return e;
}

// HOST.COM's music: the piece of the last music block that loaded, played on the OPL2 at the
// AdLib ports from the frame clock's ticks (eight a frame: the piece's 560 Hz at 70 frames a
// second). A machine without the chip just ignores the writes.
#pragma once

#include <stdint.h>

// Stops what plays and loads the block (music_block.h); false if it is no piece we can play.
bool opl2_music_load(int16_t archive, uint32_t archive_bytes, uint32_t offset, uint32_t length);
// Resets the chip and plays the loaded piece from its beginning, looping, until stopped.
void opl2_music_play();
// Stops, keying every channel off if the piece has sounded. Safe to call at any time.
void opl2_music_stop();

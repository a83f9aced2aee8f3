// The test a music block passes before the host hands out a MusicHandle for it: the same as the
// simulator's player makes (host/music/imf_format.h): a length word that is whole commands, not 0
// and within the block, and a wait somewhere before the last command.
#pragma once

#include <stdint.h>

// `archive` is an open DOS file of `archive_bytes` bytes.
bool music_block_playable(int16_t archive, uint32_t archive_bytes, uint32_t offset, uint32_t length);

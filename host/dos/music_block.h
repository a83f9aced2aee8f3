// The music block that the child asks the host to load: read from the archive into HOST.COM's own
// memory, where the timer plays it from, and checked as the simulator's player checks it
// (host/imf_format.h): a length word that is whole commands, not 0 and within the block,
// and a wait somewhere before the last command.
//
// HOST.COM holds pieces of up to MUSIC_PIECE_BYTES bytes of commands; a larger one is refused
// like a broken one (no MusicHandle), where the simulator would play it.
#pragma once

#include <stdint.h>

constexpr uint16_t MUSIC_PIECE_BYTES = 8192;

// `archive` is an open DOS file of `archive_bytes` bytes. The piece read before is gone either way.
bool music_block_load(int16_t archive, uint32_t archive_bytes, uint32_t offset, uint32_t length);

// The commands of the block that loaded last; 0 bytes if the last one did not.
const uint8_t* music_block_commands();
uint16_t music_block_bytes();

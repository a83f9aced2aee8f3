// The music block: an OPL2 piece as a stream of register writes with waits (the IMF form with a
// length word), which the DOS host replays from its timer and the simulator plays through AdPlug.
//
//   bytes 0..1        N, little-endian: how many bytes of commands follow; a multiple of 4, not 0
//   bytes 2..N+1      N / 4 commands of 4 bytes: OPL2 register, value, and a little-endian 16-bit
//                     wait in ticks between this write and the next
//   bytes N+2..       up to the block's fixed length: zero, never played
//
// Ticks run at 560 Hz. The piece loops: after the last command's wait play goes on with the first
// command, and the piece sets its instruments at its start, so every pass sounds alike.
//
// Most players of the form (AdPlug among them) take the wait after the last command from the last
// non-zero wait before it. Our pieces end with a command whose wait equals that one, so the loop
// has the same length whichever rule a player follows.
//
// Plain constants only: the DOS host includes this too.
#pragma once

#include <stdint.h>

constexpr uint32_t IMF_TICK_RATE = 560;
constexpr uint32_t IMF_HEADER_BYTES = 2;
constexpr uint32_t IMF_COMMAND_BYTES = 4;

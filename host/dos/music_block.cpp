/*
 * Reads one music piece from an open archive into a single static buffer, and gives its size only
 * once every check has passed.
 */
#include "host/dos/music_block.h"

#include "host/dos/host_process.h"
#include "platform/dos/dos_api.h"
#include "host/imf_sequencer.h"
#include "host/imf_format.h"

namespace {

uint8_t g_piece[MUSIC_PIECE_BYTES];
uint16_t g_piece_bytes;

bool read_at(int16_t file, uint32_t position, uint8_t* to, uint16_t count) {
    AsHost as_host;
    dos::seek(file, position, 0);
    return dos::read(file, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(to))}, count) == count;
}

}  // namespace

bool music_block_load(int16_t archive, uint32_t archive_bytes, uint32_t offset, uint32_t length) {
    g_piece_bytes = 0;
    // The offset is tested first so the subtraction cannot wrap: in 1000 bytes, offset 900 allows
    // a length of 100 at most.
    if (offset >= archive_bytes || length < IMF_HEADER_BYTES || length > archive_bytes - offset) return false;
    uint8_t header[IMF_HEADER_BYTES];
    if (!read_at(archive, offset, header, IMF_HEADER_BYTES)) return false;
    // Low byte first: 0x10, 0x02 give 528.
    const uint16_t commands = static_cast<uint16_t>(header[0] | header[1] << 8);
    if (commands > MUSIC_PIECE_BYTES || IMF_HEADER_BYTES + uint32_t{commands} > length) return false;
    if (!read_at(archive, offset + IMF_HEADER_BYTES, g_piece, commands)) return false;
    if (imf_pass_ticks(g_piece, commands) == 0) return false;
    g_piece_bytes = commands;
    return true;
}

// The next load reuses this buffer, and one that fails late may have overwritten it; the size is
// then 0.
const uint8_t* music_block_commands() { return g_piece; }
uint16_t music_block_bytes() { return g_piece_bytes; }

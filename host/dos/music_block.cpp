#include "host/dos/music_block.h"

#include "host/dos/dos_api.h"
#include "host/music/imf_format.h"

namespace {

uint8_t g_chunk[256];

uint16_t read_at(int16_t file, uint32_t position, uint16_t count) {
    dos::seek(file, position, 0);
    return dos::read(file, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(g_chunk))}, count);
}

}  // namespace

bool music_block_playable(int16_t archive, uint32_t archive_bytes, uint32_t offset, uint32_t length) {
    if (offset >= archive_bytes || length < IMF_HEADER_BYTES || length > archive_bytes - offset) return false;
    if (read_at(archive, offset, IMF_HEADER_BYTES) != IMF_HEADER_BYTES) return false;
    const uint32_t commands = uint32_t{g_chunk[0]} | uint32_t{g_chunk[1]} << 8;
    if (commands == 0 || commands % IMF_COMMAND_BYTES != 0 || IMF_HEADER_BYTES + commands > length) return false;

    // The wait of the last command does not count: players take it from the one before.
    const uint32_t count = commands / IMF_COMMAND_BYTES;
    uint32_t position = offset + IMF_HEADER_BYTES;
    for (uint32_t done = 0; done + 1 < count;) {
        const uint32_t left = count - 1 - done;
        const uint16_t batch = static_cast<uint16_t>(left < sizeof g_chunk / IMF_COMMAND_BYTES ? left : sizeof g_chunk / IMF_COMMAND_BYTES);
        const uint16_t bytes = static_cast<uint16_t>(batch * IMF_COMMAND_BYTES);
        if (read_at(archive, position, bytes) != bytes) return false;
        for (uint16_t i = 0; i < batch; ++i)
            if (g_chunk[i * IMF_COMMAND_BYTES + 2] != 0 || g_chunk[i * IMF_COMMAND_BYTES + 3] != 0) return true;
        done += batch;
        position += bytes;
    }
    return false;
}

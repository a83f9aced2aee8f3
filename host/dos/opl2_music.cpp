#include "host/dos/opl2_music.h"

#include "host/dos/frame_clock.h"
#include "host/dos/music_block.h"
#include "host/dos/music_feed.h"
#include "platform/platform.h"

namespace {

struct MachinePorts {
    uint8_t in8(uint16_t port) { return port_in8(port); }
    void out8(uint16_t port, uint8_t value) { port_out8(port, value); }
};

constinit MusicFeed<MachinePorts> g_feed{MachinePorts{}};

void on_ticks(uint16_t ticks) { g_feed.on_ticks(ticks); }

}  // namespace

bool opl2_music_load(int16_t archive, uint32_t archive_bytes, uint32_t offset, uint32_t length) {
    opl2_music_stop();  // the new block takes the old one's place in memory
    return music_block_load(archive, archive_bytes, offset, length);
}

void opl2_music_play() {
    // The timer is off the chip while the piece is set up, so no write of it can fall between
    // the index and the data of another.
    frame_clock_ticks(nullptr);
    if (g_feed.start(music_block_commands(), music_block_bytes())) {
        frame_clock_ticks(&on_ticks);
    } else {
        g_feed.stop();
    }
}

void opl2_music_stop() {
    frame_clock_ticks(nullptr);
    g_feed.stop();
}

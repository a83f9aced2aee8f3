#include "host/host_core.h"

#include "host/trace_line.h"

namespace {
// Service codes as the host knows them.
enum : uint16_t {
    BLOCK_OPEN = 0x12,
    BLOCK_CLOSE = 0x13,
    BLOCK_READ = 0x15,
    SHARED_AREA = 0x63,
    MOUSE = 0x72,
    START_73 = 0x73,
    END_77 = 0x77,
    KEY_TABLE = 0x83,
    CALLBACKS = 0x8D,
    MUSIC_LOAD = 0xB9,
    MUSIC_RELEASE = 0xBA,
    MUSIC_PLAY = 0xBB,
};

uint32_t pair(uint16_t high, uint16_t low) { return uint32_t{high} << 16 | low; }
}  // namespace

HostCore::HostCore(HostMachine& machine, const HostConfig& config)
    : m_(machine), config_(config), slot_open_{}, slot_position_{}, music_handle_(0) {}

void HostCore::serve(Regs& r) {
    if (config_.tracing) trace_request(r);
    switch (r.ax) {
    case BLOCK_OPEN: block_open(r); break;
    case BLOCK_READ: block_read(r); break;
    case BLOCK_CLOSE: block_close(r); break;
    case SHARED_AREA:
        r.es = config_.shared_area.seg;
        r.dx = config_.shared_area.off;
        break;
    case MOUSE: {
        const MouseReading mouse = m_.mouse();
        r.cx = mouse.x;
        r.dx = mouse.y;
        r.bx = mouse.buttons;
        break;
    }
    case START_73:
    case END_77: break;
    case KEY_TABLE:
        r.es = config_.key_table.seg;
        r.dx = config_.key_table.off;
        break;
    case CALLBACKS:
        r.dx = config_.callback_table.seg;
        r.ax = config_.callback_table.off;
        break;
    case MUSIC_LOAD: music_load(r); break;
    case MUSIC_PLAY: music_play(r); break;
    case MUSIC_RELEASE: music_release(r); break;
    default: break;  // unknown codes return with the registers as they came
    }
}

bool HostCore::refused_offset(uint32_t offset) const {
    for (uint8_t i = 0; i < config_.fail_open_count; ++i)
        if (config_.fail_open[i] == offset) return true;
    return false;
}

void HostCore::block_open(Regs& r) {
    const uint32_t offset = pair(r.es, r.dx);
    r.es = 0;
    r.dx = 0;
    if (refused_offset(offset) || offset >= m_.archive_size()) return;
    for (uint16_t slot = 0; slot < HOST_BLOCK_SLOTS; ++slot) {
        if (slot_open_[slot]) continue;
        slot_open_[slot] = true;
        slot_position_[slot] = offset;
        r.es = HOST_BLOCK_HANDLE_SEGMENT;
        r.dx = static_cast<uint16_t>(slot + 1);
        return;
    }
}

int HostCore::slot_of(const Regs& r) const {
    if (r.es != HOST_BLOCK_HANDLE_SEGMENT || r.dx == 0 || r.dx > HOST_BLOCK_SLOTS) return -1;
    return slot_open_[r.dx - 1] ? r.dx - 1 : -1;
}

void HostCore::block_read(Regs& r) {
    const int slot = slot_of(r);
    if (slot < 0) return;  // not an open block: nothing to read
    const FarPtr dest{r.ds, r.di};
    if (!m_.may_write(dest, r.cx)) {
        m_.refuse("block read would write outside the program's memory", dest);
        return;
    }
    const uint16_t delivered = m_.archive_copy(slot_position_[slot], dest, r.cx);
    slot_position_[slot] += delivered;
}

void HostCore::block_close(Regs& r) {
    const int slot = slot_of(r);
    if (slot >= 0) slot_open_[slot] = false;
}

void HostCore::music_load(Regs& r) {
    const uint32_t offset = pair(r.es, r.dx);
    const uint32_t length = pair(r.ds, r.di);
    music_handle_ = 0;
    if (!config_.no_music && m_.music_load(offset, length)) music_handle_ = HOST_MUSIC_HANDLE;
    r.ax = static_cast<uint16_t>(music_handle_);
    r.dx = static_cast<uint16_t>(music_handle_ >> 16);
}

void HostCore::music_play(Regs& r) {
    if (music_handle_ != 0 && pair(r.es, r.dx) == music_handle_) m_.music_play();
}

void HostCore::music_release(Regs& r) {
    if (music_handle_ != 0 && pair(r.es, r.dx) == music_handle_) {
        m_.music_stop();
        music_handle_ = 0;
    }
}

void HostCore::trace_request(const Regs& r) {
    TraceLine line;
    line.raw("{\"ev\":\"request\"")
        .number("frame", static_cast<int32_t>(m_.frame()))
        .hex16("ax", r.ax)
        .hex16("bx", r.bx)
        .hex16("cx", r.cx)
        .hex16("dx", r.dx)
        .hex16("es", r.es)
        .hex16("ds", r.ds)
        .hex16("di", r.di)
        .raw("}");
    m_.trace(line.text());
}

void HostCore::trace_exit(int code) {
    if (!config_.tracing) return;
    TraceLine line;
    line.raw("{\"ev\":\"exit\"").number("frame", static_cast<int32_t>(m_.frame())).number("code", code).raw("}");
    m_.trace(line.text());
}

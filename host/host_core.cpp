/*
 * Turns a program's register requests into work on the machine interface and writes the answers
 * back into the same registers. A request enters through serve, which traces it and hands it to
 * one handler. Block requests share a small slot table: open fills a slot, reads move its
 * position, close frees it. Music requests share one current piece: load must succeed before play
 * does anything, and both may call into the program for memory to write to.
 */
#include "host/host_core.h"

#include "host/trace_line.h"

namespace {
// The high word is widened before the shift, so a value of 0x8000 or more does not run into the
// sign bit of an int.
uint32_t pair(uint16_t high, uint16_t low) { return uint32_t{high} << 16 | low; }
}  // namespace

// The machine is kept by reference and must outlive the core; the configuration is copied, so
// later changes to the caller's struct have no effect here.
HostCore::HostCore(HostMachine& machine, const HostConfig& config)
    : m_(machine),
      config_(config),
      slot_open_{},
      slot_position_{},
      music_handle_(0),
      music_offset_(0),
      music_length_(0),
      player_state_block_(0),
      music_copy_block_(0),
      mouse_() {}

void HostCore::serve(Regs& r) {
    // Traced first because the handlers overwrite the registers that carried the arguments.
    if (config_.tracing) trace_request(r);
    switch (r.ax) {
    case SVC_BLOCK_OPEN: block_open(r); break;
    case SVC_BLOCK_READ: block_read(r); break;
    case SVC_BLOCK_CLOSE: block_close(r); break;
    case SVC_SHARED_AREA:
        r.es = config_.shared_area.seg;
        r.dx = config_.shared_area.off;
        break;
    case SVC_MOUSE: {
        const MouseReading mouse = mouse_.poll(m_.mouse());
        r.cx = mouse.x;
        r.dx = mouse.y;
        r.bx = mouse.buttons;
        break;
    }
    case SVC_73:
    case SVC_77: break;
    case SVC_KEY_TABLE:
        r.es = config_.key_table.seg;
        r.dx = config_.key_table.off;
        break;
    case SVC_CALLBACKS:
        // This far address goes back in DX:AX, unlike the ES:DX of the shared area and key table
        // replies.
        r.dx = config_.callback_table.seg;
        r.ax = config_.callback_table.off;
        break;
    case SVC_MUSIC_LOAD: music_load(r); break;
    case SVC_MUSIC_PLAY: music_play(r); break;
    case SVC_MUSIC_RELEASE: music_release(r); break;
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
    // The answer is set to 0:0 once the offset has been taken from these registers, so both a
    // refused offset and a full slot table end as a failed open.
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

// Maps a handle back to its slot index, or -1 for a foreign, out of range or closed one. Slot 0
// has the handle B10C:0001; DX = 0 is rejected before 1 is subtracted.
int HostCore::slot_of(const Regs& r) const {
    if (r.es != HOST_BLOCK_HANDLE_SEGMENT || r.dx == 0 || r.dx > HOST_BLOCK_SLOTS) return -1;
    return slot_open_[r.dx - 1] ? r.dx - 1 : -1;
}

void HostCore::block_read(Regs& r) {
    const int slot = slot_of(r);
    if (slot < 0) return;  // not an open block: nothing to read
    const FarPtr dest{r.ds, r.di};
    // The full requested count is checked, even when less of the archive is left to copy.
    if (!m_.may_write(dest, r.cx)) {
        m_.refuse("block read would write outside the program's memory", dest);
        return;
    }
    const uint16_t delivered = m_.archive_copy(slot_position_[slot], dest, r.cx);
    // Moves on by what was delivered, not by CX. With 100 bytes left, a read of 512 moves the
    // position by 100 and the next one delivers nothing. The registers do not report the count.
    slot_position_[slot] += delivered;
}

void HostCore::block_close(Regs& r) {
    const int slot = slot_of(r);
    if (slot >= 0) slot_open_[slot] = false;
}

namespace {
constexpr uint16_t TABLE_DS = 2;
constexpr uint16_t TABLE_BLOCK_REQUEST = 4;
constexpr uint16_t TABLE_NO_OP = 8;
constexpr uint16_t PLAYER_STATE_BYTES = 16;
constexpr uint16_t MUSIC_COPY_BYTES = 3600;
FarPtr far_of(uint32_t v) { return FarPtr{static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v)}; }
}  // namespace

// Reads a far pointer from the table, low byte first and offset before segment: bytes 34 12 00 20
// call 2000:1234. The table is read anew at every call, so the program may fill or change it at
// any time. An empty entry gives 0 and leaves no trace line.
uint32_t HostCore::call_back(uint16_t table_offset, const char* name) {
    const FarPtr table = config_.callback_table;
    const uint16_t lo = static_cast<uint16_t>(m_.read8(far_add(table, table_offset)) |
                                              m_.read8(far_add(table, static_cast<uint16_t>(table_offset + 1))) << 8);
    const uint16_t hi = static_cast<uint16_t>(m_.read8(far_add(table, static_cast<uint16_t>(table_offset + 2))) |
                                              m_.read8(far_add(table, static_cast<uint16_t>(table_offset + 3))) << 8);
    if (lo == 0 && hi == 0) return 0;  // nothing lent
    const uint16_t ds = static_cast<uint16_t>(m_.read8(far_add(table, TABLE_DS)) |
                                              m_.read8(far_add(table, TABLE_DS + 1)) << 8);
    const uint32_t result = m_.far_call(FarPtr{hi, lo}, ds);
    if (config_.tracing) {
        TraceLine line;
        line.raw("{\"ev\":\"callback\"")
            .number("frame", static_cast<int32_t>(m_.frame()))
            .string("name", name)
            .hex32("result", result)
            .raw("}");
        m_.trace(line.text());
    }
    return result;
}

// Zero means nothing was lent and is ruled out before the address is checked. An unusable block is
// just skipped by the callers; unlike a bad block read, it is not reported as a refusal.
bool HostCore::lent_block_usable(uint32_t block, uint16_t size) {
    return block != 0 && m_.may_write(far_of(block), size);
}

void HostCore::music_load(Regs& r) {
    const uint32_t offset = pair(r.es, r.dx);
    const uint32_t length = pair(r.ds, r.di);
    // The old handle is dropped first, so a failed load leaves 0, which play and release do not
    // accept.
    music_handle_ = 0;
    if (!config_.no_music && m_.music_load(offset, length)) {
        music_handle_ = HOST_MUSIC_HANDLE;
        music_offset_ = offset;
        music_length_ = length;
        player_state_block_ = call_back(TABLE_BLOCK_REQUEST, "reserve_block_request");
        if (lent_block_usable(player_state_block_, PLAYER_STATE_BYTES)) {
            // The player's state: the piece's place and length, then zeros.
            const FarPtr state = far_of(player_state_block_);
            for (uint16_t i = 0; i < PLAYER_STATE_BYTES; ++i) {
                // Bytes 0 to 3 hold the offset and 4 to 7 the length, both low byte first: offset
                // 0x00012345 is stored as 45 23 01 00.
                const uint32_t v = i < 4 ? offset : length;
                m_.write8(far_add(state, i), static_cast<uint8_t>(i < 8 ? v >> (8 * (i & 3)) : 0));
            }
        }
    }
    r.ax = static_cast<uint16_t>(music_handle_);
    r.dx = static_cast<uint16_t>(music_handle_ >> 16);
}

void HostCore::music_play(Regs& r) {
    // The test for zero keeps a 0:0 handle from matching when no piece is loaded.
    if (music_handle_ == 0 || pair(r.es, r.dx) != music_handle_) return;
    music_copy_block_ = call_back(TABLE_BLOCK_REQUEST, "reserve_block_request");
    if (lent_block_usable(music_copy_block_, MUSIC_COPY_BYTES)) {
        const uint16_t n = music_length_ < MUSIC_COPY_BYTES ? static_cast<uint16_t>(music_length_) : MUSIC_COPY_BYTES;
        m_.archive_copy(music_offset_, far_of(music_copy_block_), n);
    }
    // Playing starts whether or not the program lent a usable block for the copy.
    m_.music_play();
}

void HostCore::music_release(Regs& r) {
    if (music_handle_ != 0 && pair(r.es, r.dx) == music_handle_) {
        m_.music_stop();
        music_handle_ = 0;
    }
    // Called even when the handle did not match and nothing was stopped.
    call_back(TABLE_NO_OP, "empty_callback");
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
    trace_exit_line(line, m_.frame(), code);
    m_.trace(line.text());
}

// The scripted input of a run: the event file (host_options.h) in memory of its own, put in force
// frame by frame into the KeyTable and the mouse reading.
#include "host/dos/host_options.h"
#include "host/dos/child_input.h"
#include "platform/dos/dos_api.h"

namespace {

constexpr uint16_t EVENT_SIZE = HOST_INPUT_EVENT_BYTES;
constexpr uint8_t KIND_KEY = 0;
constexpr uint8_t KIND_MOUSE = 1;

struct Script {
    uint16_t segment;  // the events, EVENT_SIZE bytes each from offset 0
    uint16_t count;
    // Index of the first event not yet applied; it only moves forward while a script is loaded.
    uint16_t next;
};

Script g_script;

uint32_t read32(FarPtr p) { return uint32_t{far_read16(far_add(p, 2))} << 16 | far_read16(p); }

}  // namespace

const char* input_script_load(const char* name) {
    const int16_t file = dos::open(name, 0);
    if (file == dos::NO_HANDLE) return "cannot open the input events";
    const uint32_t size = dos::seek(file, 0, 2);
    dos::seek(file, 0, 0);
    // The limit is 5460 events, 65520 bytes, so the size fits the 16-bit count below and every
    // event offset stays within one segment.
    if (size % EVENT_SIZE != 0 || size / EVENT_SIZE > HOST_INPUT_EVENTS_MAX) {
        dos::close(file);
        return "the input events file has a bad size";
    }
    const uint16_t bytes = static_cast<uint16_t>(size);
    // Rounds up to 16-byte paragraphs, then makes the count odd: 24 bytes take 3. An empty file
    // still gets 1, so it has a segment and counts as loaded.
    const uint16_t segment = dos::allocate(static_cast<uint16_t>((bytes + 15u) >> 4 | 1u));
    if (segment == 0) {
        dos::close(file);
        return "no memory for the input events";
    }
    const uint16_t got = dos::read(file, FarPtr{segment, 0}, bytes);
    dos::close(file);
    if (got != bytes) {
        dos::release(segment);
        return "cannot read the input events";
    }
    // Set only after a complete read; on the failures above the script keeps its former state.
    g_script = Script{segment, static_cast<uint16_t>(bytes / EVENT_SIZE), 0};
    return nullptr;
}

void input_script_release() {
    if (g_script.segment != 0) dos::release(g_script.segment);
    // Clearing the segment makes a second release do nothing.
    g_script = Script{};
}

bool input_script_loaded() { return g_script.segment != 0; }

void input_script_memory(uint32_t& start, uint32_t& end) {
    // Linear addresses, with `end` just past the last event, not at the end of the allocated
    // block.
    start = uint32_t{g_script.segment} * 16;
    end = start + uint32_t{g_script.count} * EVENT_SIZE;
}

// Applies each event once, in file order, up to and including `frame`. With events at frames 3, 5,
// 5 and 9, a call for 5 applies the first three. The loop stops at the first later event, so the
// file has to be sorted by frame; events of an unknown kind are passed over.
void input_script_apply_until(uint32_t frame) {
    for (; g_script.next < g_script.count; ++g_script.next) {
        const FarPtr e{g_script.segment, static_cast<uint16_t>(g_script.next * EVENT_SIZE)};
        if (read32(e) > frame) break;
        const uint8_t kind = far_read8(far_add(e, 4));
        if (kind == KIND_KEY) {
            host_key_set(far_read8(far_add(e, 5)) & 0x7F, far_read8(far_add(e, 6)) != 0 ? 1 : 0);
        } else if (kind == KIND_MOUSE) {
            input_scripted_mouse(MouseReading{far_read16(far_add(e, 8)), far_read16(far_add(e, 10)),
                                              static_cast<uint16_t>(far_read8(far_add(e, 7)) & 3)});
        }
    }
}

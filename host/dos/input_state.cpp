#include "host/dos/input_state.h"

#include "platform/dos/dos_api.h"
#include "host/dos/break_handlers.h"
#include "host/dos/host_options.h"
#include "host/dos/interrupts.h"

uint8_t host_key_table[128];

namespace {

constexpr uint16_t EVENT_SIZE = HOST_INPUT_EVENT_BYTES;
constexpr uint8_t KIND_KEY = 0;
constexpr uint8_t KIND_MOUSE = 1;
constexpr uint8_t KEYBOARD_VECTOR = 0x09;
constexpr uint8_t SCAN_CTRL = 0x1D;
constexpr uint8_t SCAN_BREAK = 0x46;

struct Script {
    uint16_t segment;  // the events, EVENT_SIZE bytes each from offset 0
    uint16_t count;
    uint16_t next;
};

Script g_script;
MouseReading g_mouse;
bool g_mouse_driver;

uint32_t read32(FarPtr p) { return uint32_t{far_read16(far_add(p, 2))} << 16 | far_read16(p); }

}  // namespace

const char* input_script_load(const char* name) {
    const int16_t file = dos::open(name, 0);
    if (file == dos::NO_HANDLE) return "cannot open the input events";
    const uint32_t size = dos::seek(file, 0, 2);
    dos::seek(file, 0, 0);
    if (size % EVENT_SIZE != 0 || size / EVENT_SIZE > HOST_INPUT_EVENTS_MAX) {
        dos::close(file);
        return "the input events file has a bad size";
    }
    const uint16_t bytes = static_cast<uint16_t>(size);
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
    g_script = Script{segment, static_cast<uint16_t>(bytes / EVENT_SIZE), 0};
    return nullptr;
}

void input_script_release() {
    if (g_script.segment != 0) dos::release(g_script.segment);
    g_script = Script{};
}

bool input_script_loaded() { return g_script.segment != 0; }

void input_script_memory(uint32_t& start, uint32_t& end) {
    start = uint32_t{g_script.segment} * 16;
    end = start + uint32_t{g_script.count} * EVENT_SIZE;
}

void input_script_apply_until(uint32_t frame) {
    for (; g_script.next < g_script.count; ++g_script.next) {
        const FarPtr e{g_script.segment, static_cast<uint16_t>(g_script.next * EVENT_SIZE)};
        if (read32(e) > frame) break;
        const uint8_t kind = far_read8(far_add(e, 4));
        if (kind == KIND_KEY) {
            host_key_table[far_read8(far_add(e, 5)) & 0x7F] = far_read8(far_add(e, 6)) != 0 ? 1 : 0;
        } else if (kind == KIND_MOUSE) {
            g_mouse = MouseReading{far_read16(far_add(e, 8)), far_read16(far_add(e, 10)),
                                   static_cast<uint16_t>(far_read8(far_add(e, 7)) & 3)};
        }
    }
}

// Make codes set a key, break codes (bit 7) clear it; the 0xE0 prefix of the extended keys is
// skipped, so they count as their plain twins. The BIOS does not see the keys: nothing piles up in
// its buffer for the shell after the run, and its Ctrl-Break is ours to see: Ctrl with 0x46 (Break
// on the enhanced keyboard, E0 46, or Scroll Lock, as the BIOS takes it too).
extern "C" void host_keyboard_service(uint16_t, uint16_t) {
    const uint8_t code = port_in8(0x60);
    if (code == SCAN_BREAK && host_key_table[SCAN_CTRL] != 0) host_break_seen = 1;
    if (code != 0xE0 && code != 0xE1) host_key_table[code & 0x7F] = (code & 0x80) ? 0 : 1;
    host_keyboard_chain = 0;
    port_out8(0x20, 0x20);
}

void keyboard_hook() {
    const FarPtr previous = dos::get_vector(KEYBOARD_VECTOR);
    host_keyboard_previous = dos::DosFarPtr{previous.off, previous.seg};
    dos::set_vector(KEYBOARD_VECTOR, host_code_address(&host_keyboard_entry));
}

namespace {

struct MouseCall {
    uint16_t ax, bx, cx, dx;
};

// One call of the mouse driver; every register it may answer in is taken back.
MouseCall mouse_call(MouseCall in) {
    asm volatile("int $0x33" : "+a"(in.ax), "+b"(in.bx), "+c"(in.cx), "+d"(in.dx) : : "memory", "cc");
    return in;
}

}  // namespace

// The driver reports x in 0..639 in the 320-pixel mode; its range is set to the screen's.
bool mouse_driver_reset() {
    g_mouse_driver = mouse_call(MouseCall{0, 0, 0, 0}).ax == 0xFFFF;
    if (!g_mouse_driver) return false;
    mouse_call(MouseCall{7, 0, 0, 639});
    mouse_call(MouseCall{8, 0, 0, 199});
    return true;
}

MouseReading input_mouse() {
    if (input_script_loaded() || !g_mouse_driver) return g_mouse;
    const MouseCall m = mouse_call(MouseCall{3, 0, 0, 0});
    return MouseReading{static_cast<uint16_t>(m.cx >> 1), m.dx, static_cast<uint16_t>(m.bx & 3)};
}

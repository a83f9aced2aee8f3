#include "host/dos/input_recording.h"

#include "host/dos/host_options.h"
#include "host/dos/host_process.h"
#include "host/dos/child_input.h"
#include "platform/dos/dos_api.h"
#include "platform/dos/interrupt_guard.h"

namespace {

// Noted and not written yet: a frame of a person's input is a handful of changes; this holds
// several seconds of DOS being busy.
constexpr uint16_t PENDING_MAX = 256;

struct Recording {
    bool on;
    bool lost;  // a change found no room
    int16_t file;
    uint8_t keys[128];  // as a script starts: no key held, the mouse at 0, 0
    MouseReading mouse;
    uint32_t frame;     // of the retrace whose safe point comes next
    uint16_t pending;
    uint8_t events[PENDING_MAX + 1][HOST_INPUT_EVENT_BYTES];  // and room for the LOST record
};

Recording g_rec;

void note(uint32_t frame, uint8_t kind, uint8_t code, uint8_t down, const MouseReading& m) {
    if (g_rec.pending >= PENDING_MAX && kind != HOST_RECORD_LOST) {
        g_rec.lost = true;
        return;
    }
    uint8_t* e = g_rec.events[g_rec.pending++];
    for (int i = 0; i < 4; ++i) e[i] = static_cast<uint8_t>(frame >> (8 * i));
    e[4] = kind;
    e[5] = code;
    e[6] = down;
    e[7] = static_cast<uint8_t>(m.buttons & 3);
    e[8] = static_cast<uint8_t>(m.x);
    e[9] = static_cast<uint8_t>(m.x >> 8);
    e[10] = static_cast<uint8_t>(m.y);
    e[11] = static_cast<uint8_t>(m.y >> 8);
}

void note_keys(uint32_t frame) {
    for (uint8_t byte = 0; byte < sizeof host_key_touched; ++byte) {
        uint8_t touched = host_key_touched[byte];
        if (touched == 0) continue;
        host_key_touched[byte] = 0;
        for (uint8_t bit = 0; touched != 0; ++bit, touched = static_cast<uint8_t>(touched >> 1)) {
            const uint8_t code = static_cast<uint8_t>(byte * 8 + bit);
            if ((touched & 1) == 0 || code == 0) continue;
            const uint8_t held = host_key_table[code] != 0 ? 1 : 0;
            if (held == g_rec.keys[code]) continue;
            g_rec.keys[code] = held;
            note(frame, 0, code, held, MouseReading{0, 0, 0});
        }
    }
}

void note_mouse_state(uint32_t frame, const MouseReading& m) {
    if (m.x == g_rec.mouse.x && m.y == g_rec.mouse.y && m.buttons == g_rec.mouse.buttons) return;
    g_rec.mouse = m;
    note(frame, 1, 0, 0, m);
}

// A click within the frame is noted as the state in between and the state after, both at the
// frame: a script's two events there give the host's latch the same press and release.
void note_mouse(uint32_t frame) {
    const MouseInput seen = input_mouse_for_recording();
    const uint16_t trips = mouse_round_trips(g_rec.mouse, seen);
    if (trips != 0)
        note_mouse_state(frame, MouseReading{seen.now.x, seen.now.y, static_cast<uint16_t>(g_rec.mouse.buttons ^ trips)});
    note_mouse_state(frame, seen.now);
}

// The noted changes go to the file with interrupts on (the disk wants its own); the retrace's
// interrupt may note more meanwhile, so the count is taken and the rest moved down with them off.
void write_pending() {
    uint16_t count;
    {
        InterruptsHeld held;
        count = g_rec.pending;
    }
    if (count == 0) return;
    {
        AsHost as_host;
        dos::write(g_rec.file,
                   FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(g_rec.events))},
                   static_cast<uint16_t>(count * HOST_INPUT_EVENT_BYTES));
    }
    InterruptsHeld held;
    for (uint16_t i = count; i < g_rec.pending; ++i)
        for (uint16_t b = 0; b < HOST_INPUT_EVENT_BYTES; ++b) g_rec.events[i - count][b] = g_rec.events[i][b];
    g_rec.pending = static_cast<uint16_t>(g_rec.pending - count);
}

}  // namespace

bool input_recording_open(const char* name) {
    g_rec.lost = false;
    g_rec.pending = 0;
    g_rec.file = dos::create_private(name);
    g_rec.on = g_rec.file != dos::NO_HANDLE;
    return g_rec.on;
}

bool input_recording_on() { return g_rec.on; }

void input_recording_start() {
    if (!g_rec.on) return;
    input_mouse_sample();
    note_keys(0);
    note_mouse(0);
}

void input_recording_retrace(uint32_t frame) {
    if (!g_rec.on) return;
    g_rec.frame = frame;
    note_keys(frame);
    if (input_script_loaded()) note_mouse(frame);
}

bool input_recording_samples_mouse() { return g_rec.on && !input_script_loaded(); }

void input_recording_mouse_point(bool in_request) {
    if (!g_rec.on || input_script_loaded() || in_request) return;
    InterruptsHeld held;  // the next retrace's notes wait for this one's
    input_mouse_sample();
    note_mouse(g_rec.frame);
}

void input_recording_write_point(bool dos_free) {
    if (g_rec.on && dos_free) write_pending();
}

bool input_recording_close() {
    if (!g_rec.on) return true;
    // A last record of kind LOST says that changes found no room: the recording would not replay.
    if (g_rec.lost) note(g_rec.frame, HOST_RECORD_LOST, 0, 0, MouseReading{0, 0, 0});
    write_pending();
    AsHost as_host;
    dos::close(g_rec.file);
    g_rec.on = false;
    return !g_rec.lost;
}

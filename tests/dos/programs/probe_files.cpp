/*
 * Holds PLANES.BIN open from probe_files_open to probe_files_close, so that the checkpoints in
 * between append to one file. They share one success flag: the first short write clears it, later
 * planes are then skipped, and the close combines it with the result of READ.BIN.
 */
#include "tests/dos/programs/probe_files.h"

#include <stddef.h>

#include "platform/dos/dos_api.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

namespace {

int16_t g_planes = dos::NO_HANDLE;
bool g_ok = false;

bool write_all(int16_t file, FarPtr from, uint16_t count) { return dos::write(file, from, count) == count; }

void take_planes(void*) {
    for (uint8_t plane = 0; g_ok && plane < 4; ++plane) {
        port_out16(GC_INDEX, static_cast<uint16_t>(plane << 8 | GC_READ_MAP_SELECT));
        // A plane is 65536 bytes, one more than a 16-bit count can hold, so it goes out in two
        // halves of 32768.
        g_ok = write_all(g_planes, FarPtr{VGA_SEGMENT, 0x0000}, 0x8000) &&
               write_all(g_planes, FarPtr{VGA_SEGMENT, 0x8000}, 0x8000);
    }
    port_out16(GC_INDEX, GC_READ_MAP_SELECT);
}

FarPtr near_address(const void* p) {
    return FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p))};
}

}  // namespace

bool probe_files_open() {
    g_planes = dos::create("PLANES.BIN");
    g_ok = g_planes != dos::NO_HANDLE;
    return g_ok;
}

ProbeCheckpoint probe_files_checkpoint() { return ProbeCheckpoint{&take_planes, nullptr}; }

bool probe_files_close(const ProbeReadings& r) {
    if (g_planes != dos::NO_HANDLE) dos::close(g_planes);
    g_planes = dos::NO_HANDLE;
    const int16_t file = dos::create("READ.BIN");
    if (file == dos::NO_HANDLE) return false;
    const bool ok = write_all(file, near_address(&r.count), 2) && write_all(file, near_address(r.bytes), r.count);
    dos::close(file);
    // An overflowed run fails even when both files were written in full.
    return ok && g_ok && r.overflowed == 0;
}

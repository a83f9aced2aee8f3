// VGAPROBE.COM: the VGA probe on DOS. It puts the adapter in the unchained mode as HOST.COM does,
// runs the probe, the far memory probe (in a block it asks DOS for) and the modes probe, and writes PROBE.BIN: the
// count of readings (2 bytes), the readings, then the four planes whole (4 x 64 KB, each read
// through Read Map Select). Exit code 0, or 1 when the memory or the file was not there.
#include <stddef.h>

#include "platform/dos/dos_api.h"
#include "platform/dos/video_mode.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"
#include "tests/dos/programs/vga_probe.h"

namespace {

VgaProbeReadings g_readings;

bool write_all(int16_t file, FarPtr from, uint16_t count) { return dos::write(file, from, count) == count; }

}  // namespace

int16_t program_main() {
    video_enter_unchained();
    vga_probe_run(g_readings);
    const uint16_t spare = dos::allocate(0x1000);
    if (spare != 0) {
        far_probe_run(spare, g_readings);
        dos::release(spare);
    }
    vga_probe_modes_run(g_readings);

    const int16_t file = dos::create("PROBE.BIN");
    bool ok = spare != 0 && file != dos::NO_HANDLE;
    if (ok) {
        const FarPtr readings{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&g_readings))};
        ok = write_all(file, far_add(readings, offsetof(VgaProbeReadings, count)), 2) &&
             write_all(file, readings, g_readings.count);
        for (uint8_t plane = 0; ok && plane < 4; ++plane) {
            port_out16(GC_INDEX, static_cast<uint16_t>(plane << 8 | GC_READ_MAP_SELECT));
            ok = write_all(file, FarPtr{VGA_SEGMENT, 0x0000}, 0x8000) && write_all(file, FarPtr{VGA_SEGMENT, 0x8000}, 0x8000);
        }
        port_out16(GC_INDEX, GC_READ_MAP_SELECT);
    }
    if (file != dos::NO_HANDLE) dos::close(file);
    video_restore_text();
    return ok ? 0 : 1;
}

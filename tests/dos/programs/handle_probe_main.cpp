// HANDPROB.COM: a child that uses DOS's file handles as any program may. After its first request
// it closes handles 5 to 19, whatever it has under them, and creates MINE.TXT, which gets the
// lowest free handle and stays open to the end; then it makes a mouse request at each of
// HANDLE_PROBE_REQUESTS BIOS ticks, so that the host writes its trace, its recording and its page dumps
// while the program runs. It prints the handles it found open beyond the standard five
// ("closed none" when there were none) and ends with exit code 0.
#include "hostlink/host_services.h"
#include "hostlink/program_frame.h"
#include "platform/dos/dos_api.h"
#include "tests/dos/programs/handle_probe.h"

namespace {

constexpr int16_t FIRST_HANDLE = 5;
constexpr int16_t LAST_HANDLE = 19;
constexpr FarPtr BIOS_TICKS{0x0040, 0x006C};

// The host's retrace interrupt takes the short retrace for itself, so the program keeps time by
// the BIOS tick the host passes on (several frames each).
void next_bios_tick() {
    const uint8_t now = far_read8(BIOS_TICKS);
    while (far_read8(BIOS_TICKS) == now) {
    }
}

char* put_number(char* out, int16_t n) {
    if (n >= 10) *out++ = static_cast<char>('0' + n / 10);
    *out++ = static_cast<char>('0' + n % 10);
    return out;
}

}  // namespace

int16_t program_main() {
    if (host_present() == 0) {
        print_message("no host\n");
        return 2;
    }
    svc_73();

    char report[80] = "closed";
    char* out = report + 6;
    for (int16_t handle = FIRST_HANDLE; handle <= LAST_HANDLE; ++handle) {
        if (!dos::close(handle)) continue;
        *out++ = ' ';
        out = put_number(out, handle);
    }
    if (out == report + 6)
        for (const char* s = " none"; *s != 0; ++s) *out++ = *s;
    *out++ = '\n';
    *out = 0;

    const int16_t mine = dos::create("MINE.TXT");
    if (mine != dos::NO_HANDLE) {
        static const char text[] = HANDLE_PROBE_TEXT;
        dos::write(mine, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text))},
                   sizeof text - 1);
    }

    for (uint16_t i = 0; i < HANDLE_PROBE_REQUESTS; ++i) {
        next_bios_tick();
        Regs r{SVC_MOUSE, 0, 0, 0, 0, 0, 0, data_segment()};
        host_request(r);
    }
    print_message(report);
    return 0;
}

// HOSTPROB.COM: does one thing to the host that the host must not let through, chosen by the first
// letter of CASE.TXT (none: v), and prints what it saw. The host must end it there, so
// "the host let it through" is never printed.
//   v  a block read into the interrupt vector table
//   p  a block read over the program's own PSP
//   m  a block read over the memory control block in front of it
//   n  a request from inside a callback the host calls (during the music load)
//   b  Ctrl-Break as the BIOS reports it (INT 1Bh), then waits for the host
//   c  a critical error as DOS reports it (INT 24h) after a request, prints the answer, then waits
//      for the host
//   e  the same before any request, while the host cannot yet tell the program from DOS loading it
//   r  stays resident
#include "hostlink/archive_read.h"
#include "hostlink/host_services.h"
#include "hostlink/program_frame.h"
#include "platform/dos/dos_api.h"

namespace {

constexpr uint32_t MUSIC_BLOCK = 0x15FD11;  // the sample archive's music piece
constexpr uint32_t MUSIC_BLOCK_BYTES = 3589;

char case_letter() {
    char letter = 'v';
    const int16_t file = dos::open("CASE.TXT", 0);
    if (file == dos::NO_HANDLE) return letter;
    dos::read(file, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&letter))}, 1);
    dos::close(file);
    return letter;
}

uint32_t nested_request_body() {
    Regs r{SVC_MOUSE, 0, 0, 0, 0, 0, 0, data_segment()};
    host_request(r);
    return 0;
}

BRIM_FAR_PROC(nested_request, nested_request_body);

void lend_nested_callback() {
    const FarPtr table = svc_callbacks();
    const FarPtr request = far_proc_address(nested_request);
    far_write16(far_add(table, 2), data_segment());
    far_write16(far_add(table, 4), request.off);
    far_write16(far_add(table, 6), request.seg);
    svc_music_load(MUSIC_BLOCK, MUSIC_BLOCK_BYTES);
}

// Drive A: not ready, on a read, with Fail, Retry and Ignore allowed; prints the handler's answer.
void report_critical_error() {
    uint16_t ax = 0x3800;
    asm volatile("int $0x24" : "+a"(ax) : "D"(static_cast<uint16_t>(2)) : "memory", "cc");
    const uint8_t answer = static_cast<uint8_t>(ax);
    print_message(answer == 2 ? "answer abort\n" : answer == 3 ? "answer fail\n" : "answer other\n");
}

[[noreturn]] void wait_for_the_host() {
    for (;;) asm volatile("" ::: "memory");
}

}  // namespace

int16_t program_main() {
    if (host_present() == 0) {
        print_message("no host\n");
        return 2;
    }
    const uint16_t own = data_segment();
    switch (case_letter()) {
    case 'p': archive_read(0, 16, FarPtr{own, 0x0080}); break;
    case 'm': archive_read(0, 16, FarPtr{static_cast<uint16_t>(own - 1), 0}); break;
    case 'n': lend_nested_callback(); break;
    case 'b':
        asm volatile("int $0x1B" ::: "memory");
        wait_for_the_host();
    case 'c':
        svc_73();  // from then on the host knows the program runs
        report_critical_error();
        wait_for_the_host();
    case 'e':
        report_critical_error();
        wait_for_the_host();
    case 'r': {
        uint16_t ax = 0x3100;
        asm volatile("int $0x21" : "+a"(ax) : "d"(static_cast<uint16_t>(0x1000)) : "memory", "cc");
        break;
    }
    default: archive_read(0, 16, FarPtr{0x0000, 0x0010}); break;
    }
    print_message("the host let it through\n");
    return 0;
}

// HOSTPROB.COM: asks the host for a block read into the interrupt vector table. The host must
// refuse it and end the program there, so the message below is never printed.
#include "hostlink/archive_read.h"
#include "hostlink/host_services.h"
#include "hostlink/program_frame.h"

int16_t program_main() {
    if (host_present() == 0) {
        print_message("no host\n");
        return 2;
    }
    archive_read(0, 16, FarPtr{0x0000, 0x0010});
    print_message("the host let the read through\n");
    return 0;
}

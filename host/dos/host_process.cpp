#include "host/dos/host_process.h"

#include "platform/dos/dos_api.h"

extern "C" {
volatile uint8_t host_own_io;
}

namespace {

// DOS keeps the caller's SS:SP in the current PSP at each call (all but the PSP functions), and
// at the child's end returns from EXEC on the SS:SP in the parent's PSP. A call made as the host
// would leave the stack of that moment there, so the one of EXEC is put back after.
constexpr uint16_t PSP_CALLER_STACK = 0x2E;

}  // namespace

// A .COM program's PSP begins its one segment.
AsHost::AsHost() : child_(dos::current_psp()) {
    const uint16_t own = data_segment();
    if (child_ == own) {
        child_ = 0;
        return;
    }
    exec_sp_ = far_read16(FarPtr{own, PSP_CALLER_STACK});
    exec_ss_ = far_read16(FarPtr{own, PSP_CALLER_STACK + 2});
    host_own_io = 1;
    dos::set_current_psp(own);
}

AsHost::~AsHost() {
    if (child_ == 0) return;
    dos::set_current_psp(child_);
    const uint16_t own = data_segment();
    far_write16(FarPtr{own, PSP_CALLER_STACK}, exec_sp_);
    far_write16(FarPtr{own, PSP_CALLER_STACK + 2}, exec_ss_);
    host_own_io = 0;
}

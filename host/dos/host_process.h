// HOST.COM's own DOS file calls while the child is the current program. DOS finds a handle in the
// job file table of the current program's PSP; the host's files are not inherited (they are
// opened with dos::NO_INHERIT), so a trace line, a recording or a page dump written while the
// child runs would go to whatever the child has under that number, or nowhere. For the length of
// one of these guards the host is the current program, and the child is current again after it,
// with the host's PSP as EXEC left it.
//
// Only at a safe point (a request, or the deferred work after the retrace's interrupt): DOS is not
// in the middle of a call then. A Ctrl-Break or critical error meanwhile would end the current
// program, the host, so the break handlers only note it while a guard holds (host_own_io); the
// run control ends the child for it as for one noted during a request.
#pragma once

#include <stdint.h>

extern "C" {
// 1 while a guard has made the host the current program.
extern volatile uint8_t host_own_io;
}

class AsHost {
public:
    AsHost();
    ~AsHost();
    AsHost(const AsHost&) = delete;
    AsHost& operator=(const AsHost&) = delete;

private:
    uint16_t child_;  // the program that was current; 0 when the host was already
    uint16_t exec_sp_ = 0, exec_ss_ = 0;  // where EXEC returns to, in the host's PSP
};

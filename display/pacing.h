// Waits counted in vertical retraces of the display (bit 3 of Input Status 1).
#pragma once

#include <stdint.h>

void retrace_end_wait();
void retrace_start_wait();
void retrace_wait();
// n retraces; 0 is taken as 65536.
void frames_wait(uint16_t n);

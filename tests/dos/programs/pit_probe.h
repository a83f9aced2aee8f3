// What PITPROBE.COM measures (pitprobe_main.cpp): the count it loads in mode 0 and how many
// readings of the counter it writes to PIT.BIN.
#pragma once

#include <stdint.h>

constexpr uint16_t PIT_PROBE_COUNT = 1000;
constexpr uint16_t PIT_PROBE_READINGS = 4;

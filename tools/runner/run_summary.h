// The one line on standard error that ends every run, the same from both machines:
//   animscene: exit code 0 at frame 488 (6.96 s of machine time, 0.07 s)
// Machine time is what the frames count at 70 Hz; the last figure is the real time the run took.
#pragma once

#include <stdint.h>

#include <string>

std::string run_summary(const std::string& program, const std::string& ending, uint64_t frame,
                        double machine_seconds, double real_seconds);

#include "tools/runner/run_summary.h"

#include <cstdio>

std::string run_summary(const std::string& program, const std::string& ending, uint64_t frame,
                        double machine_seconds, double real_seconds) {
    char when[96];
    std::snprintf(when, sizeof when, " at frame %llu (%.2f s of machine time, %.2f s)",
                  static_cast<unsigned long long>(frame), machine_seconds, real_seconds);
    return program + ": " + ending + when;
}

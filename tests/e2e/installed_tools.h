// The skip of a test whose tools (DOSBox, Xvfb, xdotool, a window manager) are missing: a failure
// where CI=true, so that a build machine without them cannot pass by skipping.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline bool skipping_forbidden() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

inline bool command_installed(const std::string& command) {
    return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs what follows it on a virtual X display of the test's own (see the script).
inline std::string x_display_command() { return "sh " BRIM_SOURCE_DIR "/tests/dos/private_x_display.sh"; }

#define SKIP_UNLESS(available, what)                                                   \
    do {                                                                               \
        if (!(available)) {                                                            \
            if (skipping_forbidden()) FAIL() << what << " is not installed (CI=true)"; \
            GTEST_SKIP() << what << " is not installed";                               \
        }                                                                              \
    } while (0)

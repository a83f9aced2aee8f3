// scripts/install-deps names the Debian package of every tool and library the tests call, so a
// fresh machine (even one whose apt skips recommended packages) can run all of them.
#include <gtest/gtest.h>

#include <regex>

#include "tests/e2e/run_brim.h"

namespace {

struct Needed {
    const char* what;     // what a test or script calls
    const char* package;  // the Debian package that gives it
};

const Needed NEEDED[] = {
    {"dosbox (the DOS runs)", "dosbox"},
    {"Xvfb (the window tests' display)", "xvfb"},
    {"xauth (the display's cookie; only recommended by xvfb)", "xauth"},
    {"xdotool (the DOSBox window test)", "xdotool"},
    {"clang++ (the fuzzers)", "clang"},
    {"libFuzzer (only recommended by clang)", "libclang-rt-dev"},
    {"nlohmann/json.hpp (the trace reader)", "nlohmann-json3-dev"},
    {"gtest (every test)", "libgtest-dev"},
    {"adplug (the music player)", "libadplug-dev"},
};

TEST(InstallDeps, NamesThePackageOfEveryToolTheTestsCall) {
    const std::string script = read_text(std::filesystem::path(BRIM_SOURCE_DIR) / "scripts/install-deps");
    const auto start = script.find("PACKAGES=\"");
    ASSERT_NE(start, std::string::npos);
    const std::string list = " " + script.substr(start + 10, script.find('"', start + 10) - start - 10) + " ";
    for (const Needed& n : NEEDED) {
        EXPECT_TRUE(std::regex_search(list, std::regex(std::string("\\s") + n.package + "\\s")))
            << n.what << " needs the package " << n.package;
    }
}

}  // namespace

// A session at a window on a virtual X display of its own, with a window manager (openbox),
// driven by a shell script of xdotool commands and seen by x_window_shot as the X server shows it.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/installed_tools.h"
#include "tests/e2e/png_reader.h"
#include "tests/e2e/run_brim.h"

#define SKIP_WITHOUT_X()                                                                          \
    do {                                                                                          \
        SKIP_UNLESS(command_installed("Xvfb") && command_installed("xauth"), "Xvfb with xauth"); \
        SKIP_UNLESS(command_installed("xdotool"), "xdotool");                                     \
        SKIP_UNLESS(command_installed("openbox"), "openbox");                                     \
    } while (0)

// What the session's script may use: $brim, $shot (x_window_shot), $window (brim's window, once
// `find_window NAME` has found it) and $pid (brim's, once `start_brim ARGS` has started it, in
// the scratch folder, with its standard error in err.txt).
constexpr const char* SESSION_HEAD = R"(
brim="$1"; shot="$2"; cd "$3" || exit 90
openbox >/dev/null 2>&1 &
"$shot" --wait-for-manager || exit 91
# X11's and D-Bus's libraries, which SDL loads and unloads itself, keep a few blocks to the end that
# a sanitized build's leak check would lay at brim's door; the window's tests on SDL's dummy
# drivers check brim's own.
export LSAN_OPTIONS=detect_leaks=0
start_brim() { "$brim" "$@" >out.txt 2>err.txt </dev/null & pid=$!; }
find_window() { window=$(xdotool search --sync --name "^$1 - brim" | head -1); }
size_of() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p' >>sizes.txt; }
)";

struct Session {
    int status = -1;  // brim's, which the script ends with; 90 and up its own failures
    std::string out;  // what the script and its tools said
};

// Runs `script` after SESSION_HEAD in `dir` on a display of its own; ends with brim's status.
inline Session run_session(const ScratchDir& dir, const std::string& script) {
    std::ofstream(dir / "session.sh") << SESSION_HEAD << script << "\nwait \"$pid\"\n";
    const std::string command = x_display_command() + " sh " + (dir / "session.sh").string() + " " BRIM_BUILD_DIR
                                "/brim " BRIM_BUILD_DIR "/tests/window/x_window_shot " + dir.path.string() + " >" +
                                (dir / "session.txt").string() + " 2>&1";
    const int raw = std::system(command.c_str());
    Session s;
    s.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    s.out = read_text(dir / "session.txt") + read_text(dir / "err.txt");
    return s;
}

inline RgbImage read_ppm(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string magic;
    RgbImage image;
    int depth = 0;
    in >> magic >> image.width >> image.height >> depth;
    in.get();
    if (magic != "P6" || depth != 255) return {};
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return in ? image : RgbImage{};
}

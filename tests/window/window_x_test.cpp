// The window as a person meets it: brim on a virtual X display of its own with a window manager
// (openbox), driven by xdotool, and seen by x_window_shot as the X server shows it. The picture
// keeps 4:3 with black bars at any size; F11 and Alt+Enter switch full screen and reach neither
// the program nor the recording; F12 writes into the captures folder; the keyboard pointer opens
// "Anleitung" and is recorded as a mouse. Each waits for the window in real time; what is asserted
// is what the run did, never how long it took.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/installed_tools.h"
#include "tests/e2e/png_reader.h"
#include "tests/e2e/run_brim.h"
#include "tests/e2e/trace_reader.h"
#include "tests/window/x_session.h"
#include "titlemenu/menu_blocks.h"
#include "titlemenu/menu_layout.h"

namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// Where the screenshot is not black, and whether any of that is outside `inside`.
struct Lit {
    Box box;
    bool outside = false;
};

Lit lit_pixels(const RgbImage& shot, const Box& inside) {
    Lit lit;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.at(x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            lit.box = {std::min(lit.box.x0, x), std::min(lit.box.y0, y), std::max(lit.box.x1, x), std::max(lit.box.y1, y)};
            lit.outside |= x < inside.x0 || x > inside.x1 || y < inside.y0 || y > inside.y1;
        }
    return lit;
}

struct WideCase {
    const char* name;
    const char* options;
    Box picture;  // where the 320 x 200 picture goes in a 1200 x 600 window
};

class WideWindow : public ::testing::TestWithParam<WideCase> {};

// The scene's picture is a band of 320 x 112 pixels (rows 40 to 151) on black: at 4:3 it is 320 by
// 134.4, so its height over its width tells the pixels' shape.
TEST_P(WideWindow, ShowsThePictureAt4To3BetweenBlackBars) {
    SKIP_WITHOUT_X();
    const WideCase& c = GetParam();
    ScratchDir dir;
    const Session s = run_session(dir, std::string("start_brim run animscene --window --max-frames 2000 ") + c.options +
                                           R"(
find_window animscene
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1200 600
for n in 1 2 3; do
    sleep 1
    "$shot" "$window" wide$n.ppm
done
xdotool windowfocus --sync "$window" key Escape
)");
    EXPECT_EQ(s.status, 1) << "Esc ends the scene with 1\n" << s.out;
    // Nothing lit outside the picture in any shot; the picture's shape from the one that shows
    // most of it (the scene fades in, at whatever speed the machine runs).
    Lit lit;
    for (const char* name : {"wide1.ppm", "wide2.ppm", "wide3.ppm"}) {
        const RgbImage shot = read_ppm(dir / name);
        ASSERT_EQ(shot.width, 1200) << name << "\n" << s.out;
        ASSERT_EQ(shot.height, 600) << name;
        const Lit in_shot = lit_pixels(shot, c.picture);
        EXPECT_FALSE(in_shot.outside) << name << " lit from " << in_shot.box.x0 << "," << in_shot.box.y0 << " to "
                                      << in_shot.box.x1 << "," << in_shot.box.y1;
        if (lit.box.x1 < 0 || in_shot.box.width() * in_shot.box.height() > lit.box.width() * lit.box.height()) lit = in_shot;
    }
    // The band runs the picture's whole width, from row 40 to row 151.
    const double row = c.picture.height() / 200.0;
    EXPECT_LE(lit.box.x0, c.picture.x0 + 1);
    EXPECT_GE(lit.box.x1, c.picture.x1 - 1);
    EXPECT_NEAR(lit.box.y0, c.picture.y0 + 40 * row, row + 1);
    EXPECT_NEAR(lit.box.y1, c.picture.y0 + 152 * row, row + 1);
    EXPECT_NEAR(static_cast<double>(lit.box.height()) / lit.box.width(), 112 * 1.2 / 320, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Fits, WideWindow,
                         ::testing::Values(WideCase{"whole", "", {280, 60, 919, 539}},
                                           WideCase{"fill", "--window-fill", {200, 0, 999, 599}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// F11 and Alt+Enter switch full screen and back, twice, in the menu, where an Enter that reached
// the program would end it at once with 0; the script's Esc ends it with 1 later.
TEST(WindowFullScreen, F11AndAltEnterReachNeitherTheProgramNorTheRecording) {
    SKIP_WITHOUT_X();
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "1000 key esc down\n1003 key esc up\n";
    const Session s = run_session(dir, R"(
start_brim run titlemenu --window --input in.txt --record rec.txt
find_window titlemenu
size_of
sleep 6
xdotool windowfocus --sync "$window"
for keys in F11 alt+Return alt+Return F11; do
    xdotool key "$keys"
    sleep 1
    size_of
done
)");
    EXPECT_EQ(s.status, 1) << s.out;
    EXPECT_EQ(read_lines(dir / "sizes.txt"),
              (std::vector<std::string>{"960x720", "1280x1024", "960x720", "1280x1024", "960x720"}))
        << s.out;
    const std::string recorded = read_text(dir / "rec.txt");
    EXPECT_EQ(recorded.find("key enter"), std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("key 0x38"), std::string::npos) << "Alt" << recorded;
    EXPECT_EQ(recorded.find("key 0x57"), std::string::npos) << "F11" << recorded;
    // What it holds of keys is the script's Esc.
    int key_lines = 0;
    for (const std::string& line : read_lines(dir / "rec.txt")) key_lines += line.find(" key ") != std::string::npos;
    EXPECT_EQ(key_lines, 2) << recorded;
    EXPECT_NE(recorded.find("\n1000 key esc down\n"), std::string::npos) << recorded;
}

TEST(WindowCaptures, F12WritesThePictureShownIntoTheCapturesFolder) {
    SKIP_WITHOUT_X();
    ScratchDir dir;
    const Session s = run_session(dir, R"(
start_brim run animscene --window --max-frames 2000 --captures shots
find_window animscene
sleep 2
xdotool windowfocus --sync "$window" key F12
sleep 0.5
xdotool key Escape
)");
    EXPECT_EQ(s.status, 1) << s.out;
    std::smatch said;
    const std::string err = read_text(dir / "err.txt");
    ASSERT_TRUE(std::regex_search(err, said, std::regex("brim: frame ([0-9]+) written to shots/animscene-\\1\\.png\n")))
        << err;
    const RgbImage shot = read_png((dir / ("shots/animscene-" + said[1].str() + ".png")).string());
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 200);
    EXPECT_FALSE(std::filesystem::exists(dir / "captures")) << "the default folder is made only when used";
}

TEST(WindowCaptures, F9WritesTheInspectionOfTheFrameShown) {
    SKIP_WITHOUT_X();
    ScratchDir dir;
    const Session s = run_session(dir, R"(
start_brim run titlemenu --window --max-frames 2000 --captures shots
find_window titlemenu
sleep 6
xdotool windowfocus --sync "$window" key F9
sleep 0.5
xdotool key Escape
)");
    std::smatch said;
    const std::string err = read_text(dir / "err.txt");
    ASSERT_TRUE(std::regex_search(
        err, said, std::regex("brim: the inspection of frame ([0-9]+) written to shots/titlemenu-\\1-inspect\\.png and \\.json\n")))
        << err;
    const std::string stem = (dir / ("shots/titlemenu-" + said[1].str() + "-inspect")).string();
    const RgbImage sheet = read_png(stem + ".png");
    EXPECT_GT(sheet.width, 3 * 320);
    const std::string json = read_text(stem + ".json");
    EXPECT_NE(json.find("\"program\":\"titlemenu\""), std::string::npos) << json.substr(0, 200);
    // Six seconds in, the menu is up: its sprite list is in the inspection.
    EXPECT_NE(json.find("\"sprites\":{"), std::string::npos) << json.substr(0, 200);
    EXPECT_NE(s.status, 2) << s.out;
}

// The X pointer is put in the middle of the window, so the program's is at (160, 100); button
// 1's hot spot takes the pointer's tip, 6 right and 1 down of its place, so 60 taps down put it
// there.
TEST(WindowKeyboardPointer, ArrowsAndSpaceOpenAnleitungAndAreRecordedAsTheMouse) {
    SKIP_WITHOUT_X();
    ScratchDir dir;
    const Session s = run_session(dir, R"(
start_brim run titlemenu --window --max-frames 1400 --trace trace.jsonl --record rec.txt
find_window titlemenu
xdotool mousemove --window "$window" --sync 480 360
xdotool windowfocus --sync "$window" key F8
xdotool key --delay 60 --repeat 60 Down
# Clicks until the run ends, so that one comes in the menu however slowly the machine runs.
while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    xdotool keydown space
    sleep 0.2
    xdotool keyup space
done
)");
    EXPECT_EQ(s.status, 3) << "the run stops at --max-frames\n" << s.out;
    EXPECT_NE(s.out.find("brim: keyboard pointer on"), std::string::npos) << s.out;
    const auto opened = [](const std::filesystem::path& trace) {
        for (const TraceEvent& e : read_trace(trace))
            if (e.at("ev") == "request" && e.at("ax") == "0x0012" &&
                (std::stoul(e.at("es"), nullptr, 16) << 16 | std::stoul(e.at("dx"), nullptr, 16)) == INFO_IMAGE_1)
                return true;
        return false;
    };
    EXPECT_TRUE(opened(dir / "trace.jsonl")) << "Anleitung was not opened\n" << read_text(dir / "rec.txt");
    const std::string recorded = read_text(dir / "rec.txt");
    EXPECT_EQ(recorded.find(" key "), std::string::npos) << "arrows, F8 and Space are the pointer's\n" << recorded;
    EXPECT_TRUE(std::regex_search(recorded, std::regex("\n[0-9]+ mouse 160 1[4-7][0-9] left\n")))
        << recorded.substr(recorded.size() - std::min<size_t>(recorded.size(), 400));
    // Played back without a window, the recording opens it too.
    const BrimResult replay = run_brim("run titlemenu --max-frames 1400 --input " + (dir / "rec.txt").string() +
                                       " --trace " + (dir / "replay.jsonl").string());
    EXPECT_EQ(replay.status, 3) << replay.err;
    EXPECT_TRUE(opened(dir / "replay.jsonl"));
}

}  // namespace

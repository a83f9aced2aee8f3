// Going back in the window as a person does it, on a virtual X display of its own: F5 pauses and
// the frame stays; F7 and F6 step to the frames `brim run --png` writes of them; a drag on the
// timeline seeks the frame under the pointer; F4 held goes back; a seek back and play on with
// --record gives a script that plays the branch on screen; F10 widens the window by the inspector
// and the picture's clicks still land. The frame on screen is read from the title bar and from F12.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/trace_reader.h"
#include "tests/window/x_session.h"
#include "titlemenu/menu_blocks.h"
#include "tools/examine/examination_sheet.h"
#include "tools/window/picture_fit.h"
#include "tools/window/timeline_bar.h"

namespace {

// The window opens at 960 x 720; paused, it grows by the bar under the picture.
constexpr int OPEN_W = 960, OPEN_H = 720;
const window::Rect BAR = window::window_layout(OPEN_W, OPEN_H + window::TIMELINE_HEIGHT, window::Fit::Whole, true, 0, 0).timeline;

// What the session wrote with `name` (the title bar, a line each time): the frame of each.
constexpr const char* NAME = R"(
name() { xdotool getwindowname "$window" >>names.txt; }
)";

struct Title {
    std::string state;  // paused, rewinding or playing
    uint64_t frame = 0;
};

std::vector<Title> titles(const std::filesystem::path& file) {
    std::vector<Title> out;
    const std::regex held(" - (paused|rewinding) at frame ([0-9]+):");
    for (const std::string& line : read_lines(file)) {
        std::smatch m;
        if (std::regex_search(line, m, held))
            out.push_back({m[1].str(), std::stoull(m[2].str())});
        else
            out.push_back({"playing", 0});
    }
    return out;
}

// The frames F12 wrote, in order, from brim's standard error.
std::vector<uint64_t> pictures_written(const std::string& err) {
    std::vector<uint64_t> out;
    const std::regex written("brim: frame ([0-9]+) written to shots/titlemenu-[0-9-]+\\.png");
    for (auto it = std::sregex_iterator(err.begin(), err.end(), written); it != std::sregex_iterator(); ++it)
        out.push_back(std::stoull((*it)[1].str()));
    return out;
}

// Each frame as `brim run titlemenu --input SCRIPT --png` writes it.
std::map<uint64_t, RgbImage> frames_of(const ScratchDir& dir, const std::filesystem::path& script,
                                       const std::vector<uint64_t>& frames) {
    std::string args = "run titlemenu --max-frames 3000 --input " + script.string();
    for (uint64_t f : frames) args += " --png " + std::to_string(f) + "=" + (dir / ("ref-" + std::to_string(f) + ".png")).string();
    const BrimResult r = run_brim(args);
    std::map<uint64_t, RgbImage> out;
    for (uint64_t f : frames) out[f] = read_png((dir / ("ref-" + std::to_string(f) + ".png")).string());
    EXPECT_NE(r.status, 2) << r.err;
    return out;
}

// Whether the window's screenshot shows `frame` where the picture is: each pixel of the 320 x 200
// screen taken at its middle, where the scaling has not blended it with its neighbours.
int pixels_unlike(const RgbImage& shot, const window::Rect& picture, const RgbImage& frame) {
    if (frame.width != 320 || frame.height != 200 || shot.width < picture.x + picture.w || shot.height < picture.y + picture.h)
        return 320 * 200;
    int unlike = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t* s = shot.at(picture.x + (2 * x + 1) * picture.w / 640, picture.y + (2 * y + 1) * picture.h / 400);
            const uint8_t* f = frame.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(s[c] - f[c]) > 2) {
                    ++unlike;
                    break;
                }
        }
    return unlike;
}

TEST(WindowGoingBack, PauseHoldsAndStepsAndADragShowTheFramesBrimWrites) {
    SKIP_WITHOUT_X();
    ScratchDir dir;
    const Session s = run_session(dir, NAME + std::string(R"(
start_brim run titlemenu --window --record rec.txt --captures shots --max-frames 6000
find_window titlemenu
sleep 4
xdotool windowfocus --sync "$window" key F5
sleep 1
name; "$shot" "$window" paused1.ppm; xdotool key F12
sleep 1
name; "$shot" "$window" paused2.ppm
xdotool key F7; sleep 0.5; name; xdotool key F12; "$shot" "$window" forward.ppm
xdotool key F6; sleep 0.3; xdotool key F6; sleep 0.5; name; xdotool key F12; "$shot" "$window" back.ppm
xdotool mousemove --window "$window" 100 )" + std::to_string(BAR.y + 12) +
                                                    R"( mousedown 1
xdotool mousemove --window "$window" 300 )" + std::to_string(BAR.y + 2) +
                                                    R"(
xdotool mousemove --window "$window" 480 )" + std::to_string(BAR.y + 12) +
                                                    R"( mouseup 1
sleep 0.5; name; xdotool key F12; "$shot" "$window" dragged.ppm
xdotool key F5; sleep 1; xdotool key F12
xdotool keydown F4; sleep 0.4; name; sleep 0.3; xdotool keyup F4; sleep 0.5; name
xdotool key F5; sleep 0.5; name; xdotool key F12
# Rewinding may have gone back to the intro, where Esc only skips it.
xdotool key F5; sleep 0.3; xdotool key Escape; sleep 1; xdotool key Escape
)"));
    EXPECT_EQ(s.status, 1) << s.out;
    const std::vector<Title> t = titles(dir / "names.txt");
    ASSERT_EQ(t.size(), 8u) << s.out;
    const uint64_t n = t[0].frame;
    EXPECT_EQ(t[0].state, "paused");
    EXPECT_EQ(t[1].state, "paused");
    EXPECT_EQ(t[1].frame, n) << "the pause held";
    EXPECT_EQ(read_ppm(dir / "paused1.ppm").rgb, read_ppm(dir / "paused2.ppm").rgb) << "the pause held";
    EXPECT_EQ(t[2].frame, n + 1);
    EXPECT_EQ(t[3].frame, n - 1);
    // The branch ends at n + 1; the drag ends at column 480 of the bar.
    const uint64_t dragged = window::timeline_frame_at(480 - BAR.x, BAR.w, static_cast<uint32_t>(n + 1));
    EXPECT_EQ(t[4].frame, dragged);
    EXPECT_EQ(t[5].state, "rewinding");
    EXPECT_EQ(t[6].state, "playing") << "F4 let go plays on";
    EXPECT_EQ(t[7].state, "paused");

    const std::vector<uint64_t> written = pictures_written(read_text(dir / "err.txt"));
    ASSERT_EQ(written.size(), 6u) << read_text(dir / "err.txt");
    EXPECT_EQ(written[0], n);
    EXPECT_EQ(written[1], n + 1);
    EXPECT_EQ(written[2], n - 1);
    EXPECT_EQ(written[3], dragged);
    EXPECT_LT(t[5].frame, written[4]) << "F4 went back from the frame before it";
    EXPECT_EQ(written[5], t[7].frame);

    // What F12 wrote and what the window showed are the frames brim writes of the recording. It
    // holds the last branch, which Esc ends early; no key came before, and the mouse the same on
    // every branch, so the recording without its keys is every branch's input.
    std::ofstream no_keys(dir / "no-keys.txt");
    for (const std::string& line : read_lines(dir / "rec.txt"))
        if (line.find(" key ") == std::string::npos) no_keys << line << "\n";
    no_keys.close();
    const auto refs = frames_of(dir, dir / "no-keys.txt", written);
    std::map<uint64_t, int> copies;
    for (uint64_t f : written) {
        const int copy = ++copies[f];
        const std::string name = "shots/titlemenu-" + std::to_string(f) + (copy > 1 ? "-" + std::to_string(copy) : "") + ".png";
        const RgbImage shot = read_png((dir / name).string());
        EXPECT_EQ(shot.rgb, refs.at(f).rgb) << name;
    }
    const window::Rect picture{0, 0, OPEN_W, OPEN_H};
    EXPECT_EQ(pixels_unlike(read_ppm(dir / "paused1.ppm"), picture, refs.at(n)), 0);
    EXPECT_EQ(pixels_unlike(read_ppm(dir / "forward.ppm"), picture, refs.at(n + 1)), 0);
    EXPECT_EQ(pixels_unlike(read_ppm(dir / "back.ppm"), picture, refs.at(n - 1)), 0);
    EXPECT_EQ(pixels_unlike(read_ppm(dir / "dragged.ppm"), picture, refs.at(dragged)), 0);
    // The bar is under the picture with its marker at the frame on screen.
    const RgbImage shot = read_ppm(dir / "dragged.ppm");
    ASSERT_EQ(shot.height, OPEN_H + window::TIMELINE_HEIGHT);
    const int mark = BAR.x + window::timeline_column(static_cast<uint32_t>(dragged), BAR.w, static_cast<uint32_t>(n + 1));
    const uint8_t* at_mark = shot.at(mark, BAR.y + 4);
    EXPECT_EQ(std::vector<uint8_t>(at_mark, at_mark + 3), (std::vector<uint8_t>{250, 250, 250}));
    const uint8_t* behind = shot.at((BAR.x + window::TIMELINE_INSET + mark) / 2, BAR.y + BAR.h / 2);
    EXPECT_EQ(std::vector<uint8_t>(behind, behind + 3), (std::vector<uint8_t>{80, 140, 230}));
}

// The pointer moved on the first branch and, after a seek to before that, somewhere else: the
// recording holds the second branch only, and plays back to the frame the window showed.
TEST(WindowGoingBack, ASeekBackAndPlayOnIsRecordedAsTheBranchOnScreen) {
    SKIP_WITHOUT_X();
    ScratchDir dir;
    const Session s = run_session(dir, NAME + std::string(R"(
start_brim run titlemenu --window --record rec.txt --captures shots --max-frames 6000
find_window titlemenu
sleep 5
xdotool mousemove --window "$window" 90 90
sleep 1
xdotool windowfocus --sync "$window" key F5
sleep 0.5; name
xdotool mousemove --window "$window" 240 )" + std::to_string(BAR.y + 12) +
                                                    R"( click 1
sleep 0.5; name
xdotool mousemove --window "$window" 600 300
xdotool key F5; sleep 1.5; xdotool key F5; sleep 0.5; name; xdotool key F12
xdotool key F5; sleep 0.3; xdotool key Escape
)"));
    EXPECT_EQ(s.status, 1) << s.out;
    const std::vector<Title> t = titles(dir / "names.txt");
    ASSERT_EQ(t.size(), 3u) << s.out;
    EXPECT_LT(t[1].frame, t[0].frame / 2) << "the click went back a quarter of the way";
    const std::string recorded = read_text(dir / "rec.txt");
    EXPECT_EQ(recorded.find(" mouse 30 25"), std::string::npos) << "the first branch's pointer\n" << recorded;
    EXPECT_NE(recorded.find(" mouse 200 83"), std::string::npos) << recorded;
    const std::vector<uint64_t> written = pictures_written(read_text(dir / "err.txt"));
    ASSERT_EQ(written.size(), 1u) << read_text(dir / "err.txt");
    EXPECT_EQ(written[0], t[2].frame);
    const auto refs = frames_of(dir, dir / "rec.txt", written);
    EXPECT_EQ(read_png((dir / ("shots/titlemenu-" + std::to_string(written[0]) + ".png")).string()).rgb,
              refs.at(written[0]).rgb);
}

// Ctrl-C at a paused window stops the run there as it would a playing one, with its recording
// whole.
TEST(WindowGoingBack, CtrlCStopsAPausedRun) {
    SKIP_WITHOUT_X();
    ScratchDir dir;
    const Session s = run_session(dir, NAME + std::string(R"(
start_brim run titlemenu --window --record rec.txt --max-frames 6000
find_window titlemenu
sleep 2
xdotool windowfocus --sync "$window" key F5
sleep 0.5; name
kill -INT "$pid"
# A run that does not stop is made to: a second Ctrl-C gives up without the summary.
for n in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -INT "$pid" 2>/dev/null
)"));
    const std::vector<Title> t = titles(dir / "names.txt");
    ASSERT_EQ(t.size(), 1u) << s.out;
    EXPECT_EQ(t[0].state, "paused");
    EXPECT_EQ(s.status, 130) << "brim dies of the signal once the run is finished\n" << s.out;
    const std::string err = read_text(dir / "err.txt");
    EXPECT_NE(err.find("stopped: by Ctrl-C (SIGINT)"), std::string::npos) << err;
    EXPECT_NE(read_text(dir / "rec.txt").find("# "), std::string::npos) << "the recording is in place";
}

// Without a past (none kept, or a run that writes what cannot be taken back) F6 and F4 say why once
// and stay; F7 still steps.
struct NoPastCase {
    const char* name;
    const char* options;
    const char* said;
};

class WindowWithoutPastX : public ::testing::TestWithParam<NoPastCase> {};

TEST_P(WindowWithoutPastX, SaysWhyOnceAndStillSteps) {
    SKIP_WITHOUT_X();
    const NoPastCase& c = GetParam();
    ScratchDir dir;
    const Session s = run_session(dir, NAME + std::string("start_brim run titlemenu --window --max-frames 6000 ") + c.options + R"(
find_window titlemenu
sleep 2
xdotool windowfocus --sync "$window" key F5
sleep 0.5; name
xdotool key F6; sleep 0.3; xdotool key F4; sleep 0.3; xdotool key F6; sleep 0.3; name
xdotool key F7; sleep 0.5; name
xdotool key F5; sleep 0.3; xdotool key Escape
)");
    EXPECT_EQ(s.status, 1) << s.out;
    const std::vector<Title> t = titles(dir / "names.txt");
    ASSERT_EQ(t.size(), 3u) << s.out;
    EXPECT_EQ(t[1].frame, t[0].frame);
    EXPECT_EQ(t[2].frame, t[0].frame + 1);
    EXPECT_NE(read_lines(dir / "names.txt")[0].find(": F5 play, F7 forward, F10 inspector (no going back in this run)"),
              std::string::npos)
        << "the title names only the keys that work";
    const std::string err = read_text(dir / "err.txt");
    const std::string line = std::string("brim: ") + c.said + "\n";
    const size_t at = err.find(line);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find("rewinding is off", at + line.size()), std::string::npos) << "said once\n" << err;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowWithoutPastX,
    ::testing::Values(NoPastCase{"none_kept", "--rewind-memory 0", "rewinding is off: this run keeps no past"},
                      NoPastCase{"png", "--png 5=five.png", "rewinding is off: this run writes --png, which cannot take frames back"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// F10 in a 640 x 480 window at the screen's left: it grows as far as the screen lets it, the
// pane takes the right; made 1200 wide, a click on "Anleitung" in the picture still opens it.
TEST(WindowPaneX, OpensBesideThePictureAndTheMenusClicksStillLand) {
    SKIP_WITHOUT_X();
    ScratchDir dir;
    const int sheet_w = sheet_page_left(3), sheet_h = 702;
    const window::Layout l = window::window_layout(1200, 480, window::Fit::Whole, false, sheet_w, sheet_h);
    // The pointer's tip is 6 right and 1 down of its place: (185, 160) is in Anleitung's button.
    const int x = l.picture.x + (2 * 179 + 1) * l.picture.w / 640, y = l.picture.y + (2 * 159 + 1) * l.picture.h / 400;
    const Session s = run_session(dir, R"(
start_brim run titlemenu --window --max-frames 1000 --trace trace.jsonl
find_window titlemenu
xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 640 480
sleep 6
xdotool windowfocus --sync "$window" key F10
sleep 1; size_of
xdotool windowsize --sync "$window" 1200 480
sleep 1; "$shot" "$window" pane.ppm
# Clicks until the run ends, so that one comes in the menu however slowly the machine runs.
while kill -0 "$pid" 2>/dev/null; do
    xdotool mousemove --window "$window" )" + std::to_string(x) + " " + std::to_string(y) + R"( click 1
    sleep 1
done
)");
    EXPECT_EQ(s.status, 3) << s.out;
    const std::vector<std::string> sizes = read_lines(dir / "sizes.txt");
    ASSERT_EQ(sizes.size(), 1u) << s.out;
    int grown_w = 0, grown_h = 0;
    ASSERT_EQ(std::sscanf(sizes[0].c_str(), "%dx%d", &grown_w, &grown_h), 2) << sizes[0];
    // 640 and the sheet at 480 lines is more than the screen's 1280, less the window's frame.
    EXPECT_GT(grown_w, 1200);
    EXPECT_LE(grown_w, 1280);
    EXPECT_EQ(grown_h, 480);
    const RgbImage shot = read_ppm(dir / "pane.ppm");
    ASSERT_EQ(shot.width, 1200) << s.out;
    // The sheet's own background fills most of the pane.
    int background = 0;
    for (int py = l.pane.y; py < l.pane.y + l.pane.h; ++py)
        for (int px = l.pane.x; px < l.pane.x + l.pane.w; ++px) {
            const uint8_t* p = shot.at(px, py);
            background += std::abs(p[0] - 24) <= 2 && std::abs(p[1] - 24) <= 2 && std::abs(p[2] - 32) <= 2;
        }
    EXPECT_GT(background, l.pane.w * l.pane.h / 2);
    bool opened = false;
    for (const TraceEvent& e : read_trace(dir / "trace.jsonl"))
        opened |= e.at("ev") == "request" && e.at("ax") == "0x0012" &&
                  (std::stoul(e.at("es"), nullptr, 16) << 16 | std::stoul(e.at("dx"), nullptr, 16)) == INFO_IMAGE_1;
    EXPECT_TRUE(opened) << "Anleitung was not opened";
}

}  // namespace

// Pausing, stepping, rewinding and seeking in the window, on SDL's dummy drivers, against a run of
// made-up frames that keeps every frame it showed and replays them when the window asks for one,
// as the run's past does: a seek takes effect once frame_shown() has returned, went_to() and the
// frame sought come next, and the first frame played live cuts the branch there.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

#include "tools/examine/examination_sheet.h"
#include "tools/window/picture_fit.h"
#include "tools/window/sim_window.h"
#include "tools/window/timeline_bar.h"

namespace {

class KeptFrames final : public RunRewind {
public:
    std::string why;  // unavailable()
    uint64_t furthest = 0;
    uint64_t earliest = 0;
    std::optional<uint64_t> asked;
    std::vector<uint64_t> seeks;

    std::string unavailable() const override { return why; }
    uint64_t played() const override { return furthest; }
    bool seek(uint64_t frame) override {
        if (!why.empty() || frame < earliest || frame > furthest) return false;
        asked = frame;
        seeks.push_back(frame);
        return true;
    }
    RewindFigures figures() const override { return {0, 0, 0, earliest}; }
};

SDL_Event key(uint32_t type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

void press(SDL_Scancode code) {
    SDL_Event down = key(SDL_KEYDOWN, code), up = key(SDL_KEYUP, code);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
}

SDL_Event button(uint32_t type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

SDL_Event motion(int x, int y, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    return e;
}

void push(SDL_Event e) { SDL_PushEvent(&e); }

// Frame n's picture is colour n.
sim::Frame made_frame(uint64_t n) {
    sim::Frame f;
    f.number = n;
    f.pixels.fill(static_cast<uint8_t>(n));
    return f;
}

struct WindowWidth {
    int w = 0, h = 0;
};
WindowWidth window_size() {
    WindowWidth s;
    if (SDL_Window* w = SDL_GetWindowFromID(1)) SDL_GetWindowSize(w, &s.w, &s.h);
    return s;
}

// A window on SDL's dummy drivers over a machine and host of its own, shown frames by `run`.
class WindowRun {
public:
    explicit WindowRun(RunRewind* rewind) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        sim::SimHostOptions options;
        options.archive.resize(16);
        host_.emplace(machine_, std::move(options));
        FrontEndSetup setup{machine_, &*host_, nullptr, "titlemenu"};
        setup.rewind = rewind;
        window_ = open_window(setup);
    }

    // Shows frames from 0 until `count` have been shown; before the k-th shown, `before[k]` runs
    // (it pushes what the person does). What was shown, in order.
    std::vector<uint64_t> run(KeptFrames* past, size_t count, const std::map<size_t, std::function<void()>>& before = {}) {
        std::vector<uint64_t> shown;
        uint64_t n = 0;
        while (shown.size() < count) {
            if (const auto it = before.find(shown.size()); it != before.end()) it->second();
            shown.push_back(n);
            shown_count = shown.size();
            window_->frame_shown(made_frame(n));
            if (past && past->asked) {
                n = *past->asked;
                past->asked.reset();
                window_->went_to(n);
                continue;
            }
            window_->retrace(n + 1);
            ++n;
            if (past) past->furthest = n;  // played live: the branch ends here
        }
        return shown;
    }

    sim::SimHost& host() { return *host_; }
    std::atomic<size_t> shown_count{0};

private:
    sim::Machine machine_;
    sim::MachineScope scope_{machine_};
    std::optional<sim::SimHost> host_;
    std::unique_ptr<RunFrontEnd> window_;
};

// The mouse as the host took it, "X,Y BUTTONS+PRESSED-RELEASED; " each time.
std::string applied(const sim::SimHost& host) {
    std::string out;
    for (const AppliedInput& a : host.applied_input())
        out += std::to_string(a.event.x) + "," + std::to_string(a.event.y) + " " + std::to_string(a.event.buttons) + "+" +
               std::to_string(a.pressed) + "-" + std::to_string(a.released) + "; ";
    return out;
}
// What the window hands the host as it opens.
const std::string OPENING_MOUSE = "160,100 0+0-0; ";

std::vector<uint64_t> frames(uint64_t from, uint64_t to) {
    std::vector<uint64_t> out;
    for (uint64_t f = from; f <= to; ++f) out.push_back(f);
    return out;
}

std::vector<uint64_t> joined(std::initializer_list<std::vector<uint64_t>> parts) {
    std::vector<uint64_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(WindowSteps, BackAndForwardSeekTheFramesAndPlayingOnCutsTheBranch) {
    KeptFrames past;
    WindowRun window(&past);
    const auto shown = window.run(&past, 18, {{10, [] {
                                                  for (SDL_Scancode k : {SDL_SCANCODE_F5, SDL_SCANCODE_F6, SDL_SCANCODE_F6,
                                                                         SDL_SCANCODE_F7, SDL_SCANCODE_F5})
                                                      press(k);
                                              }}});
    // Paused at 10, back to 9 and 8, forward on the branch to 9, then played on from there.
    EXPECT_EQ(shown, joined({frames(0, 10), {9, 8, 9}, frames(10, 13)}));
    EXPECT_EQ(past.seeks, (std::vector<uint64_t>{9, 8, 9}));
}

TEST(WindowSteps, ForwardAtTheBranchsEndPlaysOneFrameLive) {
    KeptFrames past;
    WindowRun window(&past);
    const auto shown = window.run(&past, 10, {{6, [] {
                                                 for (SDL_Scancode k : {SDL_SCANCODE_F7, SDL_SCANCODE_F7, SDL_SCANCODE_F5})
                                                     press(k);
                                             }}});
    EXPECT_EQ(shown, frames(0, 9));
    EXPECT_TRUE(past.seeks.empty());
}

TEST(WindowSteps, BackAtFrameZeroStaysThere) {
    KeptFrames past;
    WindowRun window(&past);
    const auto shown = window.run(&past, 3, {{0, [] {
                                                for (SDL_Scancode k : {SDL_SCANCODE_F6, SDL_SCANCODE_F5}) press(k);
                                            }}});
    EXPECT_EQ(shown, frames(0, 2));
    EXPECT_TRUE(past.seeks.empty());
}

TEST(WindowSteps, BackAtTheEarliestFrameStaysThere) {
    KeptFrames past;
    past.earliest = 3;
    WindowRun window(&past);
    const auto shown = window.run(&past, 8, {{4, [] {
                                                for (SDL_Scancode k : {SDL_SCANCODE_F6, SDL_SCANCODE_F6, SDL_SCANCODE_F5}) press(k);
                                            }}});
    EXPECT_EQ(shown, joined({frames(0, 4), frames(3, 5)}));
    EXPECT_EQ(past.seeks, (std::vector<uint64_t>{3}));
}

// A paused window shows no frame more until it is told to: the frame after a step stays on screen
// while nothing comes, and play goes on from it once F5 does.
TEST(WindowPause, HoldsTheFrameUntilAKeySaysOtherwise) {
    KeptFrames past;
    WindowRun window(&past);
    std::atomic<size_t> at_release{0};
    std::thread person;
    const auto shown = window.run(&past, 8, {{3, [] {
                                                 press(SDL_SCANCODE_F5);
                                                 press(SDL_SCANCODE_F7);
                                             }},
                                            {4, [&] {
                                                 person = std::thread([&] {
                                                     std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                                     at_release = window.shown_count.load();
                                                     press(SDL_SCANCODE_F5);
                                                 });
                                             }}});
    person.join();
    EXPECT_EQ(shown, frames(0, 7));
    EXPECT_EQ(at_release.load(), 5u) << "frames went on while paused";
}

// F4 held goes back a few frames at each frame shown, to frame 0 and no further, and the run plays
// on from where it was let go.
struct RewindCase {
    const char* name;
    size_t let_go_before;  // the shown frame before which F4 goes up
    uint64_t earliest;     // the first frame the run can go back to
    std::vector<uint64_t> shown;
    std::vector<uint64_t> seeks;
};

class WindowRewind : public ::testing::TestWithParam<RewindCase> {};

TEST_P(WindowRewind, HeldGoesBackAFewFramesAtATimeAndPlaysOnWhenLetGo) {
    const RewindCase& c = GetParam();
    KeptFrames past;
    past.earliest = c.earliest;
    WindowRun window(&past);
    const auto shown = window.run(&past, c.shown.size(),
                                  {{20, [] { push(key(SDL_KEYDOWN, SDL_SCANCODE_F4)); }},
                                   {c.let_go_before, [] { push(key(SDL_KEYUP, SDL_SCANCODE_F4)); }}});
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(past.seeks, c.seeks);
}

INSTANTIATE_TEST_SUITE_P(
    LetGo, WindowRewind,
    ::testing::Values(RewindCase{"midway", 22, 0, joined({frames(0, 20), {16, 12}, frames(13, 15)}), {16, 12}},
                      // No further back than the first frame the run can reach.
                      RewindCase{"at_the_start", 25, 0, joined({frames(0, 20), {16, 12, 8, 4, 0}, frames(1, 3)}),
                                 {16, 12, 8, 4, 0}},
                      RewindCase{"at_the_earliest", 25, 2, joined({frames(0, 20), {16, 12, 8, 4, 2}, frames(3, 5)}),
                                 {16, 12, 8, 4, 2}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// At the first frame it can reach, F4 held shows no frame more until it is let go.
TEST(WindowRewindHeld, StaysAtTheEarliestFrameUntilLetGo) {
    KeptFrames past;
    past.earliest = 2;
    WindowRun window(&past);
    std::atomic<size_t> at_release{0};
    std::thread person;
    const auto shown = window.run(&past, 13, {{8, [] { push(key(SDL_KEYDOWN, SDL_SCANCODE_F4)); }},
                                             {10, [&] {
                                                  person = std::thread([&] {
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                                      at_release = window.shown_count.load();
                                                      push(key(SDL_KEYUP, SDL_SCANCODE_F4));
                                                  });
                                              }}});
    person.join();
    EXPECT_EQ(shown, joined({frames(0, 8), {4, 2}, frames(3, 4)}));
    EXPECT_EQ(past.seeks, (std::vector<uint64_t>{4, 2}));
    EXPECT_EQ(at_release.load(), 11u) << "frames went on while F4 was held at the earliest";
}

// Where frame `frame` lies on the timeline under the paused picture, the window grown by the bar
// from its opening 960 x 720 as it shows that picture.
struct Point {
    int x = 0, y = 0;
};
Point on_the_timeline(uint32_t frame, uint32_t played) {
    const window::Rect bar =
        window::window_layout(960, 720 + window::TIMELINE_HEIGHT, window::Fit::Whole, true, 0, 0).timeline;
    return {bar.x + window::timeline_column(frame, bar.w, played), bar.y + bar.h / 2};
}

// A click at a frame on the bar, and the frame it seeks: the one under it, or the first the run
// can reach when the click lies before it.
struct TimelineClick {
    const char* name;
    uint64_t earliest;
    uint32_t clicked;
    uint64_t sought;
};

class WindowTimelineClick : public ::testing::TestWithParam<TimelineClick> {};

TEST_P(WindowTimelineClick, SeeksAFrameAndNeverReachesTheProgram) {
    const TimelineClick c = GetParam();
    KeptFrames past;
    past.earliest = c.earliest;
    WindowRun window(&past);
    // Paused at 20 and a step back, so that the bar is up at 19; then the click and play on.
    const auto shown = window.run(&past, 25, {{20, [] {
                                                  press(SDL_SCANCODE_F5);
                                                  press(SDL_SCANCODE_F6);
                                              }},
                                             {21, [c] {
                                                  const Point p = on_the_timeline(c.clicked, 20);
                                                  push(button(SDL_MOUSEBUTTONDOWN, p.x, p.y));
                                                  push(button(SDL_MOUSEBUTTONUP, p.x, p.y));
                                                  press(SDL_SCANCODE_F5);
                                              }}});
    EXPECT_EQ(shown, joined({frames(0, 20), {19}, frames(c.sought, c.sought + 2)}));
    EXPECT_EQ(past.seeks, (std::vector<uint64_t>{19, c.sought}));
    EXPECT_EQ(applied(window.host()), OPENING_MOUSE) << "the click reached the host";
}

INSTANTIATE_TEST_SUITE_P(Clicks, WindowTimelineClick,
                         ::testing::Values(TimelineClick{"UnderIt", 0, 5, 5}, TimelineClick{"BeforeTheEarliest", 6, 2, 6}),
                         [](const ::testing::TestParamInfo<TimelineClick>& i) { return std::string(i.param.name); });

// The moves of a drag that came together seek once, to where the pointer is.
TEST(WindowTimeline, ADragSeeksWhereThePointerIs) {
    KeptFrames past;
    WindowRun window(&past);
    const auto shown = window.run(&past, 25, {{20, [] {
                                                  press(SDL_SCANCODE_F5);
                                                  press(SDL_SCANCODE_F6);
                                              }},
                                             {21, [] {
                                                  const Point from = on_the_timeline(2, 20), past_15 = on_the_timeline(15, 20),
                                                              to = on_the_timeline(10, 20);
                                                  push(button(SDL_MOUSEBUTTONDOWN, from.x, from.y));
                                                  push(motion(past_15.x, past_15.y - 40, true));  // off the bar: still the drag
                                                  push(motion(to.x, to.y, true));
                                                  push(button(SDL_MOUSEBUTTONUP, to.x, to.y));
                                                  press(SDL_SCANCODE_F5);
                                              }}});
    EXPECT_EQ(shown, joined({frames(0, 20), {19}, frames(10, 12)}));
    EXPECT_EQ(past.seeks, (std::vector<uint64_t>{19, 10}));
    EXPECT_EQ(applied(window.host()), OPENING_MOUSE) << "the drag reached the host";
}

// Without a past, the keys that go back say why once and do nothing; pause and a step forward work.
struct NoPastCase {
    const char* name;
    bool has_past;
    std::string why;
};

class WindowWithoutPast : public ::testing::TestWithParam<NoPastCase> {};

TEST_P(WindowWithoutPast, SaysWhyOnceAndPausesAndStepsForward) {
    const NoPastCase& c = GetParam();
    KeptFrames past;
    past.why = c.has_past ? c.why : "";
    WindowRun window(c.has_past ? &past : nullptr);
    ::testing::internal::CaptureStderr();
    const auto shown = window.run(nullptr, 10, {{5, [] {
                                                   press(SDL_SCANCODE_F5);
                                                   press(SDL_SCANCODE_F6);
                                                   press(SDL_SCANCODE_F4);
                                                   press(SDL_SCANCODE_F6);
                                                   press(SDL_SCANCODE_F7);
                                                   press(SDL_SCANCODE_F5);
                                               }}});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "brim: " + c.why + "\n");
    EXPECT_EQ(shown, frames(0, 9));
    EXPECT_TRUE(past.seeks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WindowWithoutPast,
    ::testing::Values(NoPastCase{"none_kept", false, "rewinding is off: this run keeps no past"},
                      NoPastCase{"unavailable", true, "rewinding is off: this run writes --gif"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The inspection sheet's size, which the pane shows at most at.
constexpr int SHEET_W = sheet_page_left(3);
constexpr int SHEET_H = 702;

// F10 widens the window by the pane and shuts it again; clicks on the picture still land on the
// program's 320 x 200 screen, and clicks on the pane are nobody's.
TEST(WindowPane, WidensTheWindowAndThePicturesClicksStillLand) {
    WindowRun window(nullptr);
    std::vector<WindowWidth> sizes;
    const auto at_pixel = [](int px, int py) {
        const WindowWidth size = window_size();
        const window::Layout l = window::window_layout(size.w, size.h, window::Fit::Whole, false, SHEET_W, SHEET_H);
        return Point{l.picture.x + (2 * px + 1) * l.picture.w / 640, l.picture.y + (2 * py + 1) * l.picture.h / 400};
    };
    window.run(nullptr, 14, {{2, [] { press(SDL_SCANCODE_F10); }},
                             {4, [&] {
                                  sizes.push_back(window_size());
                                  const Point p = at_pixel(100, 50);
                                  push(button(SDL_MOUSEBUTTONDOWN, p.x, p.y));
                                  push(button(SDL_MOUSEBUTTONUP, p.x, p.y));
                              }},
                             {8, [&] {
                                  const WindowWidth size = window_size();
                                  const window::Rect pane = window::window_layout(size.w, size.h, window::Fit::Whole, false, SHEET_W, SHEET_H).pane;
                                  push(button(SDL_MOUSEBUTTONDOWN, pane.x + 50, pane.y + 50));
                                  push(motion(pane.x + 60, pane.y + 60, true));
                                  push(button(SDL_MOUSEBUTTONUP, pane.x + 60, pane.y + 60));
                                  press(SDL_SCANCODE_F10);
                              }},
                             {12, [&] { sizes.push_back(window_size()); }}});
    ASSERT_EQ(sizes.size(), 2u);
    // As wide as the screen lets it be.
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0) << SDL_GetError();
    EXPECT_EQ(sizes[0].w, std::min(960 + SHEET_W, screen.w));
    EXPECT_EQ(sizes[0].h, 720);
    EXPECT_EQ(sizes[1].w, 960);
    EXPECT_EQ(sizes[1].h, 720);
    // The window's first place for the mouse, then the click, over two frames.
    EXPECT_EQ(applied(window.host()), OPENING_MOUSE + "100,50 1+0-0; 100,50 0+0-0; ");
}

}  // namespace

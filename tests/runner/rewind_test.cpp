// Runs taken back in time by a front end, against straight runs: every frame a seek reaches, and
// every frame played after it, is the frame a straight run on the same input shows; a run that plays
// on after a seek back is a new branch, and its --record file holds that branch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/linked_programs.h"
#include "tools/runner/program_runner.h"

namespace {

namespace fs = std::filesystem;

// What a person does: the mouse at a retrace, and seeks when a frame is on screen.
struct Plan {
    std::map<uint64_t, MouseReading> mouse;          // live input, by retrace, on the first branch
    std::map<uint64_t, MouseReading> mouse_after;    // and on the branch after the first seek
    std::vector<std::pair<uint64_t, uint64_t>> seeks;  // when frame .first is shown, seek to .second
};

// A picture as a 64-bit FNV-1a hash of its RGB bytes: runs of thousands of frames are kept whole.
using Picture = uint64_t;
Picture picture_of(const sim::Frame& frame) {
    uint64_t h = 1469598103934665603ull;
    for (const uint8_t b : frame.rgb()) h = (h ^ b) * 1099511628211ull;
    return h;
}

struct Seen {
    std::vector<uint64_t> numbers;                  // the frames handed over, in order
    std::map<uint64_t, Picture> last;               // the last picture of each frame number
    std::vector<std::pair<size_t, Picture>> after_seek;  // index into numbers, picture
    std::vector<uint64_t> went_to;
    std::vector<RewindFigures> figures;
    std::string unavailable;
    std::vector<bool> seeks_taken;  // what seek() said to each
    std::map<uint64_t, uint64_t> sound;  // a hash of the music rendered at each frame, by number
    size_t requests_kept = 0;  // the host's requests the inspector can show
};

class ScriptedFront final : public RunFrontEnd {
public:
    ScriptedFront(const FrontEndSetup& setup, const Plan& plan, Seen& seen)
        : machine_(setup.machine), host_(setup.host), music_(setup.music), rewind_(setup.rewind), plan_(plan), seen_(seen) {
        if (rewind_) seen_.unavailable = rewind_->unavailable();
    }
    ~ScriptedFront() override {
        if (host_) seen_.requests_kept = host_->served_requests().size();
    }
    void frame_shown(const sim::Frame& frame) override {
        seen_.numbers.push_back(frame.number);
        const Picture picture = picture_of(frame);
        if (arrived_) {
            seen_.after_seek.emplace_back(seen_.numbers.size() - 1, picture);
            arrived_ = false;
        }
        seen_.last[frame.number] = picture;
        // The music as the window renders it: up to the retrace under way.
        if (music_) {
            std::vector<int16_t> samples;
            music_->render_until(machine_.clock.seconds(), samples);
            uint64_t h = 1469598103934665603ull ^ samples.size();
            for (const int16_t v : samples) h = (h ^ static_cast<uint16_t>(v)) * 1099511628211ull;
            seen_.sound[frame.number] = h;
        }
        if (next_ < plan_.seeks.size() && plan_.seeks[next_].first == frame.number && rewind_) {
            seen_.seeks_taken.push_back(rewind_->seek(plan_.seeks[next_].second));
            seen_.figures.push_back(rewind_->figures());
            ++next_;
            branch_ = 1;
        }
    }
    void retrace(uint64_t frame) override {
        const auto& mouse = branch_ == 0 ? plan_.mouse : plan_.mouse_after;
        if (const auto it = mouse.find(frame); it != mouse.end() && host_) host_->set_mouse(it->second);
    }
    void went_to(uint64_t frame) override {
        seen_.went_to.push_back(frame);
        arrived_ = true;
    }

private:
    sim::Machine& machine_;
    sim::SimHost* host_;
    HostMusic* music_;
    RunRewind* rewind_;
    const Plan& plan_;
    Seen& seen_;
    size_t next_ = 0;
    int branch_ = 0;
    bool arrived_ = false;
};

class Rewind : public ::testing::Test {
protected:
    void SetUp() override {
        // The front end is the test's own; a run with a window only asks that one could be opened.
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        dir_ = fs::temp_directory_path() / ("brim-rewind-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The title menu with the pointer moved about by a script, so every frame differs a little.
    std::string menu_script() {
        std::ostringstream s;
        for (int f = 620; f <= 1100; f += 7) s << f << " mouse " << 100 + (f / 7) % 120 << " " << 60 + (f / 5) % 100 << "\n";
        const fs::path p = dir_ / "menu.txt";
        std::ofstream(p) << s.str();
        return p.string();
    }

    Seen run(const std::string& program, const Plan& plan, uint64_t frames, const std::string& input = {},
             const std::string& record = {}, uint32_t memory_mb = RunOptions::DEFAULT_REWIND_MEMORY_MB) {
        RunOptions o;
        o.program = program;
        o.window = true;
        o.max_frames = frames;
        o.input = input;
        o.record = record;
        o.rewind_memory_mb = memory_mb;
        Seen seen;
        const FrontEndOpener open = [&plan, &seen](const FrontEndSetup& setup) {
            return std::make_unique<ScriptedFront>(setup, plan, seen);
        };
        run_program(o, linked_program(program), open, linked_program_statics(program));
        return seen;
    }

    fs::path dir_;
};

TEST_F(Rewind, EveryFrameAfterASeekIsTheStraightRunsFrame) {
    const std::string script = menu_script();
    const Seen straight = run("titlemenu", {}, 1200, script);
    Plan plan;
    // Back into the intro, forward past where it was, back by one, and to the first frame kept.
    // Held on a frame a seek reached, the branch's later frames can be sought again.
    plan.seeks = {{900, 300}, {300, 850}, {850, 849}, {849, 1}, {1, 700}};
    const Seen rewound = run("titlemenu", plan, 1200, script);
    ASSERT_TRUE(rewound.unavailable.empty()) << rewound.unavailable;
    EXPECT_EQ(rewound.seeks_taken, std::vector<bool>(5, true));
    EXPECT_EQ(rewound.went_to, (std::vector<uint64_t>{300, 850, 849, 1, 700}));
    for (const RewindFigures& f : rewound.figures) std::cerr << f.states << " states " << f.bytes << " bytes\n";
    ASSERT_EQ(rewound.after_seek.size(), 5u);
    for (const auto& [index, rgb] : rewound.after_seek) {
        const uint64_t number = rewound.numbers[index];
        ASSERT_TRUE(straight.last.count(number));
        EXPECT_TRUE(rgb == straight.last.at(number)) << "frame " << number << " as a seek reached it";
    }
    // Played on after each seek, with the same script: the same frames to the end.
    for (const auto& [number, rgb] : rewound.last) EXPECT_TRUE(rgb == straight.last.at(number)) << "frame " << number;
    EXPECT_EQ(rewound.numbers.back(), straight.numbers.back());
}

TEST_F(Rewind, ASeekBackPastWhereAnEarlierOneLandedKeepsTheScriptsEvents) {
    const std::string script = menu_script();
    const Seen straight = run("titlemenu", {}, 1100, script);
    Plan plan;
    // Played on after each: the second lands before the first did, among the script's events.
    plan.seeks = {{1000, 700}, {800, 650}};
    const Seen rewound = run("titlemenu", plan, 1100, script);
    EXPECT_EQ(rewound.went_to, (std::vector<uint64_t>{700, 650}));
    for (const auto& [number, picture] : rewound.last) EXPECT_EQ(picture, straight.last.at(number)) << "frame " << number;
}

TEST_F(Rewind, TheSceneGoesBackWithItsMusic) {
    const Seen straight = run("animscene", {}, 0);
    ASSERT_GT(straight.numbers.back(), 450u);
    Plan plan;
    // Back to before the music, into it, and a step back near the fade.
    plan.seeks = {{300, 5}, {200, 150}, {430, 429}};
    const Seen rewound = run("animscene", plan, 0);
    ASSERT_TRUE(rewound.unavailable.empty()) << rewound.unavailable;
    EXPECT_EQ(rewound.went_to, (std::vector<uint64_t>{5, 150, 429}));
    for (const auto& [index, picture] : rewound.after_seek)
        EXPECT_EQ(picture, straight.last.at(rewound.numbers[index])) << "frame " << rewound.numbers[index];
    // After the last seek every frame, and the music rendered with it, is the straight run's: the
    // chip, the piece's place and the time rendered to all went back with the machine.
    for (uint64_t f = 430; f <= straight.numbers.back(); ++f) {
        EXPECT_EQ(rewound.last.at(f), straight.last.at(f)) << "frame " << f;
        EXPECT_EQ(rewound.sound.at(f), straight.sound.at(f)) << "the music of frame " << f;
    }
    EXPECT_NE(straight.sound.at(300), straight.sound.at(301)) << "the scene should have music by frame 300";
}

TEST_F(Rewind, AWindowRunKeepsTheHostsRequestsForItsInspectorAndASeekTakesThemBack) {
    const Seen straight = run("titlemenu", {}, 900);
    EXPECT_GT(straight.requests_kept, 600u) << "the menu asks for the mouse every frame";
    Plan plan;
    plan.seeks = {{899, 300}};
    // Ended at the same frame after going back to 300: the requests between were taken back and
    // made again, not kept twice.
    const Seen rewound = run("titlemenu", plan, 900);
    EXPECT_EQ(rewound.requests_kept, straight.requests_kept);
}

TEST_F(Rewind, PlayingOnAfterASeekBackIsANewBranchAndTheRecordingHoldsIt) {
    // A click on the middle button opens an information screen; after going back to before it, the
    // person leaves the mouse where it is.
    Plan clicked;
    clicked.mouse = {{690, {184, 159, 0}}, {700, {184, 159, 1}}, {702, {184, 159, 0}}};
    Plan rewound_plan = clicked;
    rewound_plan.seeks = {{820, 695}};
    rewound_plan.mouse_after = {{760, {40, 30, 0}}};
    const std::string record = (dir_ / "branch.txt").string();
    const Seen rewound = run("titlemenu", rewound_plan, 1000, {}, record);

    // The branch on screen: the first branch to 695, then the second.
    Plan branch;
    branch.mouse = {{690, {184, 159, 0}}, {760, {40, 30, 0}}};
    const Seen straight = run("titlemenu", branch, 1000);
    for (uint64_t f = 696; f < 1000; ++f) {
        ASSERT_TRUE(rewound.last.count(f)) << f;
        EXPECT_TRUE(rewound.last.at(f) == straight.last.at(f)) << "frame " << f << " of the new branch";
    }
    const Seen first = run("titlemenu", clicked, 1000);
    EXPECT_FALSE(first.last.at(800) == straight.last.at(800)) << "the click should have opened a screen";

    // The recording, played as a script, gives the branch on screen.
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("700 mouse"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("760 mouse 40 30"), std::string::npos) << text.str();
    const Seen replayed = run("titlemenu", {}, 1000, record);
    for (uint64_t f = 600; f < 1000; ++f) EXPECT_TRUE(replayed.last.at(f) == rewound.last.at(f)) << "frame " << f;
}

TEST_F(Rewind, TheRingKeepsToItsMemoryAndStillReachesTheStart) {
    // A long run in little memory: states are thinned, never more than the bound, and the first
    // frame kept is still reachable.
    const std::string script = menu_script();
    const Seen straight = run("titlemenu", {}, 3000, script);
    Plan plan;
    plan.seeks = {{2900, 1}, {1, 1500}};
    const Seen rewound = run("titlemenu", plan, 3000, script, {}, RunOptions::MIN_REWIND_MEMORY_MB);
    ASSERT_EQ(rewound.figures.size(), 2u);
    for (const RewindFigures& f : rewound.figures) {
        EXPECT_LE(f.bytes, f.limit);
        EXPECT_EQ(f.limit, size_t{RunOptions::MIN_REWIND_MEMORY_MB} << 20);
        EXPECT_GE(f.states, 2u);
    }
    EXPECT_EQ(rewound.went_to, (std::vector<uint64_t>{1, 1500}));
    for (const auto& [index, rgb] : rewound.after_seek) {
        const uint64_t number = rewound.numbers[index];
        EXPECT_TRUE(rgb == straight.last.at(number)) << "frame " << number;
    }
}

TEST_F(Rewind, ARunFromAStateGoesBackNoFurtherThanTheState) {
    const std::string script = menu_script();
    const std::string state = (dir_ / "menu.state").string();
    RunOptions save;
    save.program = "titlemenu";
    save.input = script;
    save.max_frames = 800;
    save.save_states = {{700, state}};
    ASSERT_EQ(run_program(save, linked_program("titlemenu")), 3);  // stopped at its frame limit

    const Seen straight = run("titlemenu", {}, 1000, script);
    RunOptions o;
    o.program = "titlemenu";
    o.window = true;
    o.input = script;
    o.max_frames = 1000;
    o.load_state = state;
    Plan plan;
    // Before the state, the frames were never the window's; after it, they are.
    plan.seeks = {{900, 650}, {950, 760}};
    Seen seen;
    const FrontEndOpener open = [&plan, &seen](const FrontEndSetup& setup) {
        return std::make_unique<ScriptedFront>(setup, plan, seen);
    };
    run_program(o, linked_program("titlemenu"), open, linked_program_statics("titlemenu"));
    ASSERT_EQ(seen.seeks_taken, (std::vector<bool>{false, true}));
    EXPECT_EQ(seen.went_to, std::vector<uint64_t>{760});
    EXPECT_GT(seen.figures.back().earliest, 700u);
    for (const auto& [number, picture] : seen.last) EXPECT_EQ(picture, straight.last.at(number)) << "frame " << number;
}

TEST_F(Rewind, AnOutputThatCannotTakeFramesBackTurnsItOff) {
    RunOptions o;
    o.program = "titlemenu";
    o.window = true;
    o.max_frames = 50;
    o.trace = (dir_ / "trace.jsonl").string();
    Seen seen;
    Plan plan;
    plan.seeks = {{40, 10}};
    const FrontEndOpener open = [&plan, &seen](const FrontEndSetup& setup) {
        return std::make_unique<ScriptedFront>(setup, plan, seen);
    };
    run_program(o, linked_program("titlemenu"), open, linked_program_statics("titlemenu"));
    EXPECT_EQ(seen.unavailable, "rewinding is off: this run writes --trace, which cannot take frames back");
    EXPECT_TRUE(seen.went_to.empty());
    EXPECT_EQ(seen.seeks_taken, std::vector<bool>{false});
}

}  // namespace

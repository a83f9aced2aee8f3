// The line before a run that would show a person nothing: said at a terminal only, and never when
// the run has a script, a window, a file or figures to make.
#include "tools/runner/newcomer_hint.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One way of setting up a run, and whether it gets the hint.
struct HintCase {
    const char* name;
    // Changes options that already name a program, so a case sets just the field it is about.
    std::function<void(RunOptions&)> set;
    bool hinted;
};

// Without this, GoogleTest would print the raw bytes of the struct.
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class NewcomerHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(NewcomerHint, IsSaidOnlyWhenTheRunShowsNothing) {
    // Made anew for each case, so no option carries over from another.
    RunOptions o;
    o.program = "titlemenu";
    GetParam().set(o);
    EXPECT_EQ(newcomer_hint(o, true).has_value(), GetParam().hinted);
    // The second argument says whether a person sits at a terminal. Without one there is no hint,
    // whatever the options are.
    EXPECT_FALSE(newcomer_hint(o, false).has_value());
}

// Each case sets at most one option, which shows that one alone is enough to silence the hint. An
// archive, a frame limit or a state to start from changes what runs but shows nothing, so the hint
// stays; saving a state leaves a file and silences it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewcomerHint,
    ::testing::Values(HintCase{"nothing_given", [](RunOptions&) {}, true},
                      HintCase{"another_archive", [](RunOptions& o) { o.archive = "a.dat"; }, true},
                      HintCase{"a_frame_limit", [](RunOptions& o) { o.max_frames = 100; }, true},
                      HintCase{"a_state_to_start_from", [](RunOptions& o) { o.load_state = "s.state"; }, true},
                      HintCase{"a_script", [](RunOptions& o) { o.input = "in.txt"; }, false},
                      HintCase{"the_window", [](RunOptions& o) { o.window = true; }, false},
                      HintCase{"no_host", [](RunOptions& o) { o.no_host = true; }, false},
                      HintCase{"a_trace", [](RunOptions& o) { o.trace = "t.jsonl"; }, false},
                      HintCase{"a_png", [](RunOptions& o) { o.png = {{10, "f.png"}}; }, false},
                      HintCase{"a_gif", [](RunOptions& o) { o.gif = "a.gif"; }, false},
                      HintCase{"a_wav", [](RunOptions& o) { o.wav = "a.wav"; }, false},
                      HintCase{"a_video", [](RunOptions& o) { o.video = "a.mkv"; }, false},
                      HintCase{"a_recording", [](RunOptions& o) { o.record = "r.txt"; }, false},
                      HintCase{"the_stats", [](RunOptions& o) { o.stats = true; }, false},
                      HintCase{"a_stats_file", [](RunOptions& o) { o.stats_file = "s.csv"; }, false},
                      HintCase{"a_state_to_save", [](RunOptions& o) { o.save_states = {{10, "s.state"}}; }, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Compares the whole text, so any change of wording has to be made here too. Only the program is
// set, as in the case nothing_given, so there is a hint to dereference.
TEST(NewcomerHint, NamesTheWindowAndTheWayToFeedOrKeepEachProgram) {
    RunOptions o;
    o.program = "titlemenu";
    EXPECT_EQ(*newcomer_hint(o, true),
              "titlemenu waits for a person, and nothing is shown here: play it with --window, or feed it keys and "
              "clicks with --input FILE (brim help run)");
    // Only the program changes, so the different advice comes from its name alone: titlemenu is
    // offered --input, animscene --video or --gif.
    o.program = "animscene";
    EXPECT_EQ(*newcomer_hint(o, true),
              "animscene plays with nothing shown here: watch it with --window, or keep it with --video FILE or "
              "--gif FILE (brim help run)");
}

}  // namespace

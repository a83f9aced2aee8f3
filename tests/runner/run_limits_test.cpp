// Every limit of `brim run`'s options at its value and one past it, through the very functions
// the command line calls, and the frame a run is stopped at on each side of the two limits that
// meet there (--max-frames and the minute after the script's last event).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/files/bad_input.h"
#include "tools/runner/run_limit.h"
#include "tools/runner/run_options.h"

namespace {

// One call of parse_count: the text, the range with both ends allowed, and whether the call should
// succeed. The expected number has no field of its own, as the test works it out from the text.
struct CountCase {
    const char* text;
    uint64_t min, max;
    bool taken;
};

class ParseCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ParseCount, TakesTheRangeAndNothingPast) {
    const CountCase& c = GetParam();
    if (c.taken) {
        // std::stoull is the yardstick on taken rows only. It skips leading blanks and accepts a
        // sign, so it could not judge " 5" or "+5", which parse_count must refuse.
        EXPECT_EQ(parse_count(c.text, "--n", c.min, c.max), std::stoull(c.text));
    } else {
        // Caught by hand because the message is checked as well as the type. An exception of
        // another type passes this handler and GoogleTest fails the row.
        try {
            parse_count(c.text, "--n", c.min, c.max);
            ADD_FAILURE() << c.text << " taken";
        } catch (const BadInput& e) {
            // Searching backwards from position 0 can match only at the very start, so 0 means the
            // message opens with the option's name.
            EXPECT_EQ(std::string(e.what()).rfind("--n: ", 0), 0u) << e.what();
        }
    }
}

// Each bound is paired with its neighbour outside: for 1 to 6, the texts 1 and 6 are taken, 0 and
// 7 refused.
INSTANTIATE_TEST_SUITE_P(
    Edges, ParseCount,
    ::testing::Values(CountCase{"0", 1, 6, false}, CountCase{"1", 1, 6, true}, CountCase{"6", 1, 6, true},
                      CountCase{"7", 1, 6, false}, CountCase{"0", 0, 1000000, true}, CountCase{"1000000", 0, 1000000, true},
                      CountCase{"1000001", 0, 1000000, false}, CountCase{"999", 1000, 1000000, false},
                      CountCase{"1000", 1000, 1000000, true}, CountCase{"10000000", 1, 10000000, true},
                      CountCase{"10000001", 1, 10000000, false},
                      // Past 64 bits is out of range too, not some other number.
                      CountCase{"18446744073709551615", 1, 10000000, false},
                      CountCase{"18446744073709551616", 1, 10000000, false}, CountCase{"+5", 1, 10, false},
                      CountCase{" 5", 1, 10, false}, CountCase{"5 ", 1, 10, false}, CountCase{"", 1, 10, false}));

// The same limit is tried in hex and in decimal. One past it, 0x100000000 or 4294967296, would
// become 0 if cut to 32 bits, so it has to throw.
TEST(ParseOffset, TakesEvery32BitOffsetAndNoMore) {
    EXPECT_EQ(parse_offset("0"), 0u);
    EXPECT_EQ(parse_offset("0xFFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(parse_offset("4294967295"), 0xFFFFFFFFu);
    EXPECT_THROW(parse_offset("0x100000000"), BadInput);
    EXPECT_THROW(parse_offset("4294967296"), BadInput);
    EXPECT_THROW(parse_offset("0x"), BadInput);
    EXPECT_THROW(parse_offset("-1"), BadInput);
}

// A set of option texts with one option filled in, and whether finish_run_options should take it.
struct OptionCase {
    const char* name;
    RunOptionTexts texts;
    bool taken;
};

class FinishRunOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(FinishRunOptions, TakesEachLimitAndRefusesOnePast) {
    RunOptions o;
    if (!GetParam().texts.video_scale.empty()) o.video = "run.mkv";  // the scale goes with a video
    if (GetParam().taken) {
        EXPECT_NO_THROW(finish_run_options(o, GetParam().texts));
    } else {
        EXPECT_THROW(finish_run_options(o, GetParam().texts), BadInput);
    }
}

// The entries are the distinct texts "0" to n - 1, so the rows for 16 and 17 differ only in how
// many there are.
RunOptionTexts fail_open(int n) {
    RunOptionTexts t;
    for (int i = 0; i < n; ++i) t.fail_open.push_back(std::to_string(i));
    return t;
}
// This helper and those below set one option and leave the rest at their defaults, so a refusal
// points to that option.
RunOptionTexts max_frames(const char* s) {
    RunOptionTexts t;
    t.max_frames = s;
    return t;
}
RunOptionTexts video_scale(const char* s) {
    RunOptionTexts t;
    t.video_scale = s;
    return t;
}
RunOptionTexts port_cost(const char* s) {
    RunOptionTexts t;
    t.port_cost = s;
    return t;
}
RunOptionTexts png(const char* s) {
    RunOptionTexts t;
    t.png = {s};
    return t;
}

// The closing lambda makes each row's name part of its test name. GoogleTest needs those unique
// and made of letters, digits and underscores, hence max_frames_0.
INSTANTIATE_TEST_SUITE_P(
    Edges, FinishRunOptions,
    ::testing::Values(OptionCase{"fail_open_16", fail_open(16), true}, OptionCase{"fail_open_17", fail_open(17), false},
                      OptionCase{"max_frames_1", max_frames("1"), true}, OptionCase{"max_frames_0", max_frames("0"), false},
                      OptionCase{"max_frames_10000000", max_frames("10000000"), true},
                      OptionCase{"max_frames_10000001", max_frames("10000001"), false},
                      OptionCase{"video_scale_1", video_scale("1"), true}, OptionCase{"video_scale_0", video_scale("0"), false},
                      OptionCase{"video_scale_6", video_scale("6"), true}, OptionCase{"video_scale_7", video_scale("7"), false},
                      OptionCase{"port_cost_0", port_cost("0"), true}, OptionCase{"port_cost_1000000", port_cost("1000000"), true},
                      OptionCase{"port_cost_1000001", port_cost("1000001"), false},
                      OptionCase{"png_frame_0", png("0=a.png"), true},
                      OptionCase{"png_frame_64_bits", png("18446744073709551615=a.png"), true},
                      OptionCase{"png_frame_past_64_bits", png("18446744073709551616=a.png"), false},
                      OptionCase{"png_without_a_file", png("5="), false}),
    [](const auto& test) { return std::string(test.param.name); });

InputScript script_ending_at(uint32_t frame) {
    InputScript s;
    InputEvent e;
    e.frame = frame;
    s.events.push_back(e);
    return s;
}

// The first three values go into run_limit; frames and after_input are what should come out.
struct LimitCase {
    const char* name;
    uint64_t max_frames;
    uint32_t last_event;  // 0: no script
    bool window;
    uint64_t frames;
    bool after_input;
};

class RunLimitAt : public ::testing::TestWithParam<LimitCase> {};

TEST_P(RunLimitAt, StopsAtTheNearerLimit) {
    const LimitCase& c = GetParam();
    // Because 0 selects an empty script, this table cannot express a script whose last event is at
    // frame 0.
    const RunLimit l = run_limit(c.max_frames, c.last_event ? script_ending_at(c.last_event) : InputScript{}, c.window);
    EXPECT_EQ(l.frames, c.frames);
    // The frame alone is not enough: max_frames_at_the_meeting and max_frames_one_past both stop
    // at 4300, but for different reasons.
    EXPECT_EQ(l.after_input, c.after_input);
}

// With the last event at 100, the script's limit falls at 100 + 4200 = 4300. On a tie --max-frames
// is the one reported. With a window the script sets no limit, and 0 frames means the run has
// none.
INSTANTIATE_TEST_SUITE_P(
    Edges, RunLimitAt,
    ::testing::Values(LimitCase{"no_script_no_limit", 0, 0, false, FRAMES_AFTER_LAST_EVENT, true},
                      LimitCase{"script_no_limit", 0, 100, false, 100 + FRAMES_AFTER_LAST_EVENT, true},
                      // One before, at and one past the frame the two limits meet.
                      LimitCase{"max_frames_one_before", 4299, 100, false, 4299, false},
                      LimitCase{"max_frames_at_the_meeting", 4300, 100, false, 4300, false},
                      LimitCase{"max_frames_one_past", 4301, 100, false, 4300, true},
                      LimitCase{"window_keeps_max_frames", 50, 100, true, 50, false},
                      LimitCase{"window_without_limit", 0, 100, true, 0, false},
                      LimitCase{"last_frame_a_script_names", 0, SCRIPT_FRAME_MAX, false, SCRIPT_FRAME_MAX + FRAMES_AFTER_LAST_EVENT, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RunLimit, SaysWhichLimitStoppedTheRun) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // Whole messages are compared, so any rewording has to be repeated here.
    EXPECT_EQ((RunLimit{300, false}).reason(), "stopped: no end after 300 frames (--max-frames)");
    EXPECT_EQ((RunLimit{4200, true}).reason(),
              "stopped: the program waits for input that never comes (no end 4200 frames after the last input event)");
}

}  // namespace

// The input script's two limits, each at its value and one past it: the length of a line and the
// last frame a line may name, through the parser both machines use.
#include <gtest/gtest.h>

#include <sstream>

#include "host/input_script.h"

namespace {

struct LimitCase {
    const char* name;
    std::string text;
    const char* refusal;  // nullptr: taken
};

// Pads a valid 14-character event with trailing blanks, so only the length can get the line
// refused: for 4096 it adds 4082 spaces. A length under 14 would wrap the unsigned subtraction.
std::string line_of(std::size_t length) {
    const std::string event = "7 key esc down";
    return event + std::string(length - event.size(), ' ');
}

class ScriptLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ScriptLimit, IsTakenAtItsValueAndRefusedOnePast) {
    const LimitCase& c = GetParam();
    std::istringstream in(c.text);
    // A parser that throws here fails the test, since nothing on this branch catches it.
    if (c.refusal == nullptr) {
        const InputScript s = parse_input_script(in, "s.txt");
        ASSERT_EQ(s.events.size(), 1u);
        return;
    }
    try {
        parse_input_script(in, "s.txt");
        // Reached only when the parser returns without throwing; without it a missing refusal
        // would pass unnoticed.
        ADD_FAILURE() << "taken";
    } catch (const InputScriptError& e) {
        // The whole message is compared, so the script name and line number must match too.
        EXPECT_EQ(std::string(e.what()), c.refusal);
    }
}

// The newline is not counted but a carriage return is: 4096 characters plus "\r" make 4097 and are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Edges, ScriptLimit,
    ::testing::Values(
        LimitCase{"line_at_the_cap", line_of(SCRIPT_LINE_MAX) + "\n", nullptr},
        LimitCase{"line_at_the_cap_without_newline", line_of(SCRIPT_LINE_MAX), nullptr},
        LimitCase{"line_one_past_the_cap", line_of(SCRIPT_LINE_MAX + 1) + "\n", "s.txt:1: is longer than 4096 characters"},
        LimitCase{"second_line_one_past_the_cap", "0 key esc up\n" + line_of(SCRIPT_LINE_MAX + 1) + "\n",
                  "s.txt:2: is longer than 4096 characters"},
        LimitCase{"carriage_return_counts", line_of(SCRIPT_LINE_MAX) + "\r\n", "s.txt:1: is longer than 4096 characters"},
        LimitCase{"frame_at_the_bound", "10000000 key esc down\n", nullptr},
        LimitCase{"frame_one_past_the_bound", "10000001 key esc down\n",
                  "s.txt:1: frame 10000001 lies past the last frame a script may name (10000000)"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace

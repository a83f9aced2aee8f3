// The one quoting for messages: C0 and C1 controls, DEL and bytes that are not UTF-8 are escaped;
// printable text and UTF-8 characters stay as they are.
#include <gtest/gtest.h>

#include "host/quoted_word.h"

namespace {

struct Case {
    std::string in;
    std::string shown;
};

class TerminalSafe : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalSafe, EscapesControlsAndBrokenBytesOnly) { EXPECT_EQ(terminal_safe(GetParam().in), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalSafe,
    ::testing::Values(Case{"plain: text", "plain: text"}, Case{"\x1b[2J", "\\x1b[2J"}, Case{std::string("a\0b", 3), "a\\x00b"},
                      Case{"\x7f", "\\x7f"},
                      Case{"\xc2\x9b" "2J", "\\xc2\\x9b2J"},            // CSI, U+009B
                      Case{"\xc2\x80\xc2\x9f", "\\xc2\\x80\\xc2\\x9f"},  // the first and last C1 control
                      Case{"\xc2\xa0\xc3\xa4", "\xc2\xa0\xc3\xa4"},      // U+00A0 and a-umlaut, just past them
                      Case{"\xe2\x82\xac\xf0\x9f\x98\x80", "\xe2\x82\xac\xf0\x9f\x98\x80"},
                      Case{"\x9b", "\\x9b"},              // a lone continuation byte
                      Case{"\xc0\x9b", "\\xc0\\x9b"},     // an overlong form of the same
                      Case{"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
                      Case{"\xe2\x82", "\\xe2\\x82"},     // cut short
                      Case{"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}));  // past U+10FFFF

TEST(TerminalSafe, ACharacterCutByTheLimitIsEscaped) {
    EXPECT_EQ(terminal_safe("ab\xc3\xa4", 3), "ab\\xc3... (4 bytes)");
}

}  // namespace

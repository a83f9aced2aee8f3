/*
 * Feeds text to parse_input_script and checks either the events it returns or the exact start of
 * its error, which begins with the file name and line number. Accepted events come back ordered by
 * frame, and next_frame_after steps through them. Malformed lines form one table, each put behind
 * a good line so that the number reported must be 2. Two tests supply their input from a stream
 * buffer that makes it up on demand, since it is endless or billions of lines long.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "host/input_script.h"

namespace {

TEST(InputScript, ParsesEventsAndKeepsFileOrderWithinAFrame) {
    // The frames stand in the file as 10, 5, 10 and must come out as 5, 10, 10, with the Enter
    // press still ahead of the 0x39 release. Comments, a leading blank and an empty line are
    // skipped over.
    std::istringstream in("# menu\n10 key enter down\n 5 mouse 319 199 right left  # both\n10 key 0x39 up\n\n");
    const InputScript s = parse_input_script(in, "x.txt");
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].frame, 5u);
    EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Mouse);
    // Left is 1 and right is 2, added up whatever order the words come in.
    EXPECT_EQ(s.events[0].buttons, 3);
    EXPECT_EQ(s.events[1].scan_code, 0x1C);
    EXPECT_TRUE(s.events[1].down);
    EXPECT_EQ(s.events[2].scan_code, 0x39);
    EXPECT_FALSE(s.events[2].down);
    EXPECT_EQ(s.next_frame_after(0), 5u);
    EXPECT_EQ(s.next_frame_after(5), 10u);
    // The search is for a strictly later frame, which is at least 1, so 0 is free to mean that
    // none is left.
    EXPECT_EQ(s.next_frame_after(10), 0u);
}

struct BadLine {
    const char* text;
    const char* message;  // what the error must say after "bad.txt:2: "
};

class MalformedScript : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedScript, NamesTheFileAndLine) {
    std::istringstream in(std::string("0 key esc down\n") + GetParam().text + "\n");
    try {
        parse_input_script(in, "bad.txt");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const InputScriptError& e) {
        // rfind with position 0 can match only at the very start, which makes this a prefix test;
        // the rest of the message may vary.
        EXPECT_EQ(std::string(e.what()).rfind(std::string("bad.txt:2: ") + GetParam().message, 0), 0u) << e.what();
    }
}

// Limits are tried just past their edge: 319 and 199 are accepted above, 320 and 200 refused here.
// 51355078156208 fits in 64 bits and is refused as too late a frame, but the 23-digit number does
// not fit and is refused as no number. A button named twice is an error as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScript,
    ::testing::Values(BadLine{"x key esc down", "'x' is not a frame number"},
                      BadLine{"-1 key esc down", "'-1' is not a frame number"}, BadLine{"5", "an event must"},
                      BadLine{"5 key esc", "expected 'key NAME down'"}, BadLine{"5 key space down", "unknown key"},
                      BadLine{"5 key 0x80 down", "unknown key"}, BadLine{"5 key 0x00 down", "unknown key"},
                      BadLine{"5 mouse 320 0", "mouse x must be"}, BadLine{"5 mouse 0 200", "mouse y must be"},
                      BadLine{"5 mouse 1 2 middle", "'middle' is not a mouse button"},
                      BadLine{"5 mouse 1 2 left left", "'left' is not a mouse button"},
                      BadLine{"5 jump", "unknown event 'jump'"},
                      // Far enough ahead to overflow the clock's dots: refused where it is read.
                      BadLine{"51355078156208 key esc up",
                              "frame 51355078156208 lies past the last frame a script may name (10000000)"},
                      BadLine{"10000001 key esc up", "frame 10000001 lies past"},
                      BadLine{"99999999999999999999999 key esc up", "'99999999999999999999999' is not a frame number"},
                      // A bad word is quoted with its control bytes escaped and cut, whatever it held.
                      BadLine{"5 key \x1b[2Jesc down", "unknown key '\\x1b[2Jesc'"},
                      BadLine{"5 jump\xff\x07", "unknown event 'jump\\xff\\x07'"}),
    [](const ::testing::TestParamInfo<BadLine>& param) { return "Line" + std::to_string(param.index); });

// A file without newlines is refused at its first line, after SCRIPT_LINE_MAX bytes, not read whole.
TEST(InputScript, ALineLongerThanTheCapIsRefusedWithoutReadingOn) {
    // This buffer never reports an end of file and never holds a newline, so a parser that looked
    // for the end of the line before checking its length would not return.
    struct EndlessZeros : std::streambuf {
        size_t given = 0;
        int_type underflow() override {
            static char zeros[4096] = {};
            given += sizeof zeros;
            setg(zeros, zeros, zeros + sizeof zeros);
            // The value returned must be the character at the read position, and that is 0 here.
            return 0;
        }
    } endless;
    std::istream in(&endless);
    try {
        parse_input_script(in, "z.txt");
        FAIL() << "accepted";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "z.txt:1: is longer than 4096 characters");
    }
    // Telling that a line is longer than 4096 takes one byte more, which makes the stream fill a
    // second buffer: 8192 bytes given out is the most allowed.
    EXPECT_LE(endless.given, 2u * 4096);
}

TEST(InputScript, AVeryLongBadWordIsCutInTheMessage) {
    // The line is 4002 characters, under the cap of 4096, so it is the word that gets refused and
    // not the line. The message quotes 60 characters of it and gives the full length.
    std::istringstream in("5 " + std::string(4'000, 'x') + "\n");
    try {
        parse_input_script(in, "long.txt");
        FAIL() << "accepted";
    } catch (const InputScriptError& e) {
        const std::string what = e.what();
        EXPECT_LT(what.size(), 160u) << what.substr(0, 200);
        EXPECT_NE(what.find("'" + std::string(60, 'x') + "'... (4000 characters)"), std::string::npos) << what;
    }
}

TEST(InputScript, TheLastFrameAScriptMayNameIsAccepted) {
    // The limit itself is still valid; 10000001 is refused in the table above.
    std::istringstream in("10000000 key esc up\n");
    EXPECT_EQ(parse_input_script(in, "x.txt").events.at(0).frame, SCRIPT_FRAME_MAX);
}

}  // namespace

// The line counter runs past 2^31 (a signed 32-bit count would turn negative there): 2^31 blank
// lines, then a bad one, named by its number.
TEST(InputScript, ALineNumberPast2To31IsNamedWhole) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "2^31 lines take seconds natively and minutes under the sanitizers";
#endif
    struct BlankLines : std::streambuf {
        // 2^31 newlines in pieces of 65536 make 32768 refills, so the input is never held in
        // memory whole.
        uint64_t left = (uint64_t{1} << 31) / sizeof newlines;
        char newlines[1 << 16];
        // Sixteen characters and the closing NUL; the setg below ends one short of the array so
        // that the NUL is not read as text.
        char last[17] = "1 key nope down\n";
        bool last_given = false;
        BlankLines() { std::fill(std::begin(newlines), std::end(newlines), '\n'); }
        int_type underflow() override {
            if (left > 0) {
                --left;
                setg(newlines, newlines, newlines + sizeof newlines);
            } else if (!last_given) {
                last_given = true;
                setg(last, last, last + sizeof last - 1);
            } else {
                return traits_type::eof();
            }
            return traits_type::to_int_type(*gptr());
        }
    } blank;
    std::istream in(&blank);
    try {
        parse_input_script(in, "blank.txt");
        FAIL() << "accepted";
    } catch (const InputScriptError& e) {
        // 2^31 blank lines come first, so the bad one is number 2147483648 + 1.
        EXPECT_EQ(std::string(e.what()).rfind("blank.txt:2147483649: unknown key 'nope'", 0), 0u) << e.what();
    }
}

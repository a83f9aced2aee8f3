// --record through the command: the input the program got, as a script that plays back the run.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/run_brim.h"

namespace {

// Records a scripted run, checks the recorded events, then plays the recording back and compares
// the two traces. Neither run has --max-frames, so the script itself must bring the menu to its
// end with status 0.
TEST(Record, TheInputOfAScriptedRunPlaysBackToTheSameTrace) {
    ScratchDir dir;
    // Two mouse states in one frame: the program can see only the last.
    std::ofstream(dir / "in.txt") << "0 mouse 10 10\n600 mouse 50 50\n600 mouse 173 159\n"
                                     "615 mouse 173 159 left\n619 mouse 173 159\n"
                                     "700 key esc down\n703 key esc up\n820 key enter down\n";
    const auto first = run_brim("run titlemenu --input " + (dir / "in.txt").string() + " --record " +
                                (dir / "rec.txt").string() + " --trace " + (dir / "t1.jsonl").string());
    ASSERT_EQ(first.status, 0) << first.err;
    const auto lines = read_lines(dir / "rec.txt");
    ASSERT_FALSE(lines.empty());
    // rfind from position 0 matches only at the start of the line, so the heading may go on after
    // this text.
    EXPECT_EQ(lines.front().rfind("# input to titlemenu, with the sample archive; play it back with: brim run titlemenu", 0), 0u)
        << lines.front();
    // Skips the heading; the check for an empty file above keeps begin() + 1 valid.
    const std::vector<std::string> events(lines.begin() + 1, lines.end());
    // Eight events went in and seven come out: of the two at frame 600, 50 50 is gone and 173 159
    // stays.
    EXPECT_EQ(events, (std::vector<std::string>{"0 mouse 10 10", "600 mouse 173 159", "615 mouse 173 159 left",
                                                "619 mouse 173 159", "700 key esc down", "703 key esc up",
                                                "820 key enter down"}));

    // The recording is passed unedited, so its heading must be accepted as input too.
    const auto again = run_brim("run titlemenu --input " + (dir / "rec.txt").string() + " --trace " +
                                (dir / "t2.jsonl").string());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_text(dir / "t2.jsonl"), read_text(dir / "t1.jsonl"));
}

// Status 2 marks a refused command line, and the message has to name the option.
TEST(Record, WithoutTheHostIsRefused) {
    ScratchDir dir;
    const auto r = run_brim("run titlemenu --no-host --record " + (dir / "rec.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--record"), std::string::npos) << r.err;
}

}  // namespace

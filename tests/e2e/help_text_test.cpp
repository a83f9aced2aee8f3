// What brim says when asked for help, or given a command without its subcommand: each command's own
// page, and a pointer to the page of the command that was given.
#include <gtest/gtest.h>

#include "tests/e2e/run_brim.h"

namespace {

// Runs brim with a request for help, or with a command that lacks a part, and compares what it
// prints. Each group of cases has its own struct, a PrintTo that shows the command in a failure,
// and a fixture that hands the struct to a single test body. One group compares two pages with
// each other, so rewording a page does not break it; the others look for fixed text. No files are
// written and no state is shared, so the order of the tests does not matter.
struct SameHelp {
    const char* asked;  // after `brim `
    const char* same_as;
};

void PrintTo(const SameHelp& c, std::ostream* os) { *os << "brim " << c.asked; }

class HelpCommand : public ::testing::TestWithParam<SameHelp> {};

// Comparing the two outputs is not enough, since two runs that failed alike would also agree. The
// status, the empty standard error and the usage line show that a page was really printed.
TEST_P(HelpCommand, PrintsThePageOfTheCommandItNames) {
    const BrimResult asked = run_brim(GetParam().asked);
    const BrimResult page = run_brim(GetParam().same_as);
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.err, "");
    EXPECT_NE(asked.out.find("Usage: brim "), std::string::npos) << asked.out;
    EXPECT_EQ(asked.out, page.out);
}

// Cases are named by number because the commands contain spaces and dashes, which a test name may
// not have. A case added in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, HelpCommand,
                         ::testing::Values(SameHelp{"help", "--help"}, SameHelp{"help run", "run --help"},
                                           SameHelp{"help dos run", "dos run --help"},
                                           SameHelp{"help archive", "archive --help"},
                                           SameHelp{"help archive pack", "archive pack --help"}),
                         [](const auto& tp) { return "case_" + std::to_string(tp.index); });

// A command line that must be turned down with a pointer to the right help page.
struct Refused {
    const char* args;
    // Compared as it stands, so it includes the `brim: ` prefix and the final newline.
    const char* says;  // all of standard error
};

void PrintTo(const Refused& c, std::ostream* os) { *os << "brim " << c.args; }

class HelpPointer : public ::testing::TestWithParam<Refused> {};

// Standard output must stay empty: the pointer is an error message, and the help page itself is
// not printed in its place.
TEST_P(HelpPointer, NamesThePageOfTheCommandGiven) {
    const BrimResult r = run_brim(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().says);
}

// The page pointed to is that of the deepest command recognised: `archive build` without its FILE
// leads to `brim archive build --help`, while `help frob` recognises nothing and leads to `brim
// --help`.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpPointer,
    ::testing::Values(Refused{"archive", "brim: a command is missing (brim archive --help lists them)\n"},
                      Refused{"dos", "brim: a command is missing (brim dos --help lists them)\n"},
                      Refused{"archive build", "brim: FILE: missing (brim archive build --help)\n"},
                      Refused{"help frob", "brim: frob: unknown command (brim --help lists them)\n"}),
    [](const auto& tp) { return "case_" + std::to_string(tp.index); });

// The footer about PROGRAM and the programs' exit codes belongs to the runs alone.
struct Footer {
    const char* asked;
    // Works in both directions: true demands the two footer texts, false demands that neither
    // appears.
    bool of_a_run;
    const char* points_to;  // the help it sends the reader on to, or ""
};

void PrintTo(const Footer& c, std::ostream* os) { *os << "brim " << c.asked; }

class HelpFooter : public ::testing::TestWithParam<Footer> {};

// Each search result is turned into a bool and compared with of_a_run, so a footer that spreads to
// the archive pages fails just as one missing from a run's page does.
TEST_P(HelpFooter, SpeaksOfProgramsOnlyForARun) {
    const BrimResult r = run_brim(GetParam().asked);
    // Stops here on failure, since the text checks would say nothing useful about a page that was
    // not printed.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("PROGRAM is titlemenu or animscene") != std::string::npos, GetParam().of_a_run) << r.out;
    EXPECT_EQ(r.out.find("the program's exit code") != std::string::npos, GetParam().of_a_run) << r.out;
    EXPECT_NE(r.out.find(GetParam().points_to), std::string::npos) << r.out;
}

// The two archive subcommands are looked up by `2 when`, the start of their own note on exit
// status, which stands in place of the programs' exit codes.
INSTANTIATE_TEST_SUITE_P(Cases, HelpFooter,
                         ::testing::Values(Footer{"run --help", true, ""}, Footer{"dos run --help", true, ""},
                                           Footer{"dos --help", false, "`brim dos run --help`"},
                                           Footer{"archive --help", false, "`brim archive COMMAND --help`"},
                                           Footer{"archive build --help", false, "2 when"},
                                           Footer{"archive unpack --help", false, "2 when"}),
                         [](const auto& tp) { return "case_" + std::to_string(tp.index); });

// Both runs need their PROGRAM, and their usage lines say so alike.
TEST(HelpText, BothRunsShowProgramAsRequired) {
    // The newline right after PROGRAM is part of the search, so `[PROGRAM]` in brackets, the mark
    // of an optional argument, or anything following it would fail.
    EXPECT_NE(run_brim("run --help").out.find("Usage: brim run [OPTIONS] PROGRAM\n"), std::string::npos);
    EXPECT_NE(run_brim("dos run --help").out.find("Usage: brim dos run [OPTIONS] PROGRAM\n"), std::string::npos);
}

}  // namespace

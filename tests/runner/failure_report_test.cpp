// Whose fault a failure is: bad input (status 2, one line) or a fault of brim (status 70, "internal
// error" and a line asking for a report), for every kind of exception a command can meet, and the
// same across a module's C table.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "host/exit_status.h"
#include "tools/files/bad_input.h"
#include "tools/files/failure_report.h"
#include "tools/files/module_error.h"

namespace {

// One exception and what must come of it. The name becomes part of the test's name, so it has to
// be unique and made of letters, digits and underscores.
struct FailureCase {
    const char* name;
    std::function<void()> raise;
    int status;
    // Given without its newline, which the test adds.
    const char* first_line;  // what brim says first
};

// Expected after the first line for internal errors only. The whole of standard error is compared,
// so a change of one character in the program's wording has to be made here too.
const char* const ASK = "brim: this is a fault of brim, not of what it was given; please report it with the command "
                        "line that caused it\n";

class FailureTable : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTable, ReportsTheStatusAndTheLines) {
    const FailureCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    // Stays at -1 if raise returns without throwing, and the comparison of the status then fails.
    int status = -1;
    try {
        c.raise();
    } catch (...) {
        // Takes no argument and works on the exception being handled, so it has to be called
        // inside the catch block.
        status = report_current_failure();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    const bool internal = c.status == EXIT_INTERNAL_ERROR;
    EXPECT_EQ(err, std::string(c.first_line) + "\n" + (internal ? ASK : "")) << err;
}

// The split follows the standard hierarchy: what derives from std::runtime_error is bad input, as
// filesystem_error does through system_error. The rest is internal, including bad_alloc and
// bad_optional_access, which are neither runtime nor logic errors, and a thrown int. Internal
// lines end with the type's name where there is one.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, FailureTable,
    ::testing::Values(
        FailureCase{"bad_input", [] { throw BadInput("menu.txt:3", "is not an event"); }, EXIT_BAD_INPUT,
                    "brim: menu.txt:3: is not an event"},
        FailureCase{"runtime_error", [] { throw std::runtime_error("out.gif: cannot be written (No space left)"); },
                    EXIT_BAD_INPUT, "brim: out.gif: cannot be written (No space left)"},
        FailureCase{"filesystem_error",
                    [] {
                        // The standard library composes this text from the message, the error code
                        // and the path, so the expected line depends on that library's wording.
                        throw std::filesystem::filesystem_error("cannot open", "a.bin",
                                                                std::make_error_code(std::errc::permission_denied));
                    },
                    EXIT_BAD_INPUT, "brim: filesystem error: cannot open: Permission denied [a.bin]"},
        FailureCase{"logic_error", [] { throw std::logic_error("no simulated machine is current"); },
                    EXIT_INTERNAL_ERROR, "brim: internal error: no simulated machine is current (std::logic_error)"},
        FailureCase{"out_of_range", [] { throw std::out_of_range("Vga::plane: no such plane"); }, EXIT_INTERNAL_ERROR,
                    "brim: internal error: Vga::plane: no such plane (std::out_of_range)"},
        FailureCase{"invalid_argument", [] { throw std::invalid_argument("music: bad note name H"); },
                    EXIT_INTERNAL_ERROR, "brim: internal error: music: bad note name H (std::invalid_argument)"},
        FailureCase{"bad_optional_access", [] { (void)std::optional<int>().value(); }, EXIT_INTERNAL_ERROR,
                    "brim: internal error: bad optional access (std::bad_optional_access)"},
        FailureCase{"bad_alloc", [] { throw std::bad_alloc(); }, EXIT_INTERNAL_ERROR,
                    "brim: internal error: std::bad_alloc (std::bad_alloc)"},
        FailureCase{"not_a_std_exception", [] { throw 42; }, EXIT_INTERNAL_ERROR,
                    "brim: internal error: an exception that is not a std::exception"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FailureReport, AnInternalErrorNeverReadsAsBadInput) {
    EXPECT_TRUE(is_bad_input(BadInput("--max-frames", "is 0")));
    EXPECT_TRUE(is_bad_input(std::runtime_error("x")));
    EXPECT_FALSE(is_bad_input(std::logic_error("x")));
    // A bare std::exception says nothing of its cause and counts as internal: only the
    // runtime_error family is put down to the input.
    EXPECT_FALSE(is_bad_input(std::exception()));
}

TEST(FailureReport, WordsFromOutsideAreMadeSafeForTheTerminal) {
    ::testing::internal::CaptureStderr();
    // The escape byte with [2J would clear a terminal's screen. The test asks only that the byte
    // is gone from the output, not what stands in its place.
    EXPECT_EQ(report_internal_error("bad \x1b[2J byte"), EXIT_INTERNAL_ERROR);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
}

// What a module's entry put in its error buffer, thrown again on brim's side.
std::string rethrown_kind(const std::function<void()>& raise) {
    // Plain characters are all that crosses the table, so the kind of failure has to travel inside
    // this text.
    char error[256] = "";
    try {
        raise();
    } catch (...) {
        put_module_error(error, sizeof error, "no music player: ");
    }
    try {
        // Has nothing but the text to go by. The two types caught below are unrelated in the
        // hierarchy, so the one that arrives shows whose fault was read from it.
        throw_module_error(error);
    } catch (const std::runtime_error& e) {
        return std::string("bad input: ") + e.what();
    } catch (const std::logic_error& e) {
        return std::string("internal: ") + e.what();
    }
    return "none";
}

// The exact type does not survive, only its kind: an out_of_range comes back as a std::logic_error
// with the old type's name at the end of its text. The prefix given to put_module_error stands
// before the message in each case.
TEST(ModuleError, KeepsWhoseFaultItWasAcrossTheTable) {
    EXPECT_EQ(rethrown_kind([] { throw std::runtime_error("no OPL emulator"); }), "bad input: no music player: no OPL emulator");
    EXPECT_EQ(rethrown_kind([] { throw std::out_of_range("music: OPL2 channel 9"); }),
              "internal: no music player: music: OPL2 channel 9 (std::out_of_range)");
    EXPECT_EQ(rethrown_kind([] { throw 7; }), "internal: no music player: an exception that is not a std::exception");
}

TEST(ModuleError, ATextWithoutAKindIsTakenAsBadInput) {
    // A module of an older brim, or a C library's own words: never called a fault of brim.
    try {
        throw_module_error("SDL: no video device");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "SDL: no video device");
        // Leaves the test at the expected catch, so the failure below is reached only when nothing
        // was thrown. An exception of another kind would leave the body and fail the test as well.
        return;
    }
    ADD_FAILURE() << "not thrown as bad input";
}

}  // namespace

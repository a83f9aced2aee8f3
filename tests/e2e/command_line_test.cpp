// Bad input is refused before anything runs: one line `brim: FILE: what is wrong` or
// `brim: --option: what is wrong`, exit status 2, nothing on standard output, nothing written.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "tests/e2e/run_brim.h"

namespace {

// `@` in a case stands for the test's scratch folder.
std::string in_scratch(std::string text, const ScratchDir& dir) {
    // One text may hold several `@`: the args of RecordIsTheInput name the scratch folder twice,
    // once for --input and once for --record, and both must lead to the same place. With a scratch
    // path of /tmp/x, `@/in.txt` becomes `/tmp/x/in.txt`. The text is taken by value, so the case
    // itself keeps its `@`.
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, dir.path.string());
    return text;
}

// The first script line is well formed and only the second is wrong, so `:2:` shows that lines are
// counted from 1 and that one good line does not start the run.
TEST(CommandLine, MalformedScriptNamesFileAndLine) {
    ScratchDir dir;
    std::ofstream(dir / "in.txt") << "0 key esc down\n12 key esc sideways\n";
    const auto r = run_brim("run animscene --input " + (dir / "in.txt").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brim: " + (dir / "in.txt").string() + ":2: expected 'key NAME down' or 'key NAME up'\n");
}

// The members are bare pointers that own nothing, so whatever they point at must outlive the
// tests. String literals do; texts put together at run time are kept in the deque of
// refused_cases().
struct BadCall {
    const char* name;
    const char* args;  // after `brim `
    // Written without the newline, which the test adds. A `@` is replaced here just as in args, so
    // that a message can quote a scratch path.
    const char* says;  // the whole line after "brim: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCall.
// Without it a failing case would be printed as the raw bytes of its pointers.
void PrintTo(const BadCall& c, std::ostream* os) { *os << "brim " << c.args; }

class RefusedCommand : public ::testing::TestWithParam<BadCall> {};

TEST_P(RefusedCommand, ExitsWithStatus2AndOneLineBeforeAnythingRuns) {
    ScratchDir dir;
    // Every case gets the same files, whether it names them or not. The unnamed stream is
    // destroyed at the end of its statement, so the script is closed and complete before brim
    // starts.
    std::ofstream(dir / "in.txt") << "0 key esc down\n";
    std::filesystem::create_directory(dir / "folder");
    // The script that hung a run: its second frame is past the range of the clock's dots.
    std::ofstream(dir / "far.txt") << "0 key esc down\n51355078156208 key esc up\n";
    // A trace asked for right after the program: it must not be begun.
    std::string args = in_scratch(GetParam().args, dir);
    // The trace goes right behind the program's name, whose 9 letters are skipped: in `run
    // animscene --wav` the name is found at 4 and the option inserted at 13. At the end of the
    // line it would follow `--wav`, which is there to lack a value. Cases without that program,
    // such as `frob`, get it at the end.
    const size_t program = args.find("animscene");
    // StatsFileIsTheTrace relies on this very file name: it gives `@/t.jsonl` to --stats-file and
    // expects the clash with --trace to be reported.
    args.insert(program == std::string::npos ? args.size() : program + 9, " --trace " + (dir / "t.jsonl").string());
    const auto r = run_brim(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The whole of standard error is compared, so a second line or a summary after the message
    // fails the case too.
    EXPECT_EQ(r.err, "brim: " + in_scratch(GetParam().says, dir) + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "t.jsonl")) << "the run began";
}

// The options both machines take are refused alike by `run` and `dos run`.
const BadCall BOTH_MACHINES[] = {
    {"MaxFramesZero", "--max-frames 0", "--max-frames: 0 is out of range (1 to 10000000)"},
    {"MaxFramesNegative", "--max-frames -5", "--max-frames: '-5' is not a whole number"},
    {"MaxFramesWord", "--max-frames lots", "--max-frames: 'lots' is not a whole number"},
    {"MaxFramesPastScripts", "--max-frames 10000001", "--max-frames: 10000001 is out of range (1 to 10000000)"},
    {"InputMissing", "--input /nonexistent/in.txt", "/nonexistent/in.txt: cannot be read (No such file or directory)"},
    {"InputFolder", "--input @/folder", "@/folder: is a folder, not a file"},
    {"InputDevZero", "--input /dev/zero",
     "/dev/zero: is not a regular file (a device, FIFO or socket cannot be read as one)"},
    {"ArchiveMissing", "--archive /nonexistent/a.bin", "/nonexistent/a.bin: cannot be read (No such file or directory)"},
    {"ArchiveFolder", "--archive @/folder", "@/folder: is a folder, not a file"},
    {"ArchiveDevZero", "--archive /dev/zero",
     "/dev/zero: is not a regular file (a device, FIFO or socket cannot be read as one)"},
    {"FailOpenNotAnOffset", "--fail-open 0xZZ", "--fail-open: '0xZZ' is not an archive offset (hex like 0x27E532 or decimal)"},
    {"FailOpenTooMany", "--fail-open 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", "--fail-open: at most 16 offsets"},
    {"InputEmpty", "--input ''", "--input: needs a value"},
    {"ArchiveEmpty", "--archive ''", "--archive: needs a value"},
    {"RecordEmpty", "--record ''", "--record: needs a value"},
    {"RecordIsTheInput", "--input @/in.txt --record @/./in.txt",
     "@/./in.txt: given to both --input and --record (as @/in.txt): an output may not replace an input"},
    {"OptionTwice", "--input @/in.txt --input @/in.txt", "--input: given more than once (it takes one value)"},
    {"ScriptFarAhead", "--input @/far.txt",
     "@/far.txt:2: frame 51355078156208 lies past the last frame a script may name (10000000)"},
};

// Only `run` records.
const BadCall SIMULATOR_ONLY[] = {
    {"UnknownCommand", "frob", "frob: unknown command (brim --help lists them)"},
    {"UnknownProgram", "run pacman", "run: unknown program 'pacman' (titlemenu or animscene)"},
    {"WavInNoFolder", "run animscene --wav /nonexistent/x.wav", "/nonexistent/x.wav: cannot be written (no folder /nonexistent)"},
    {"GifInNoFolder", "run animscene --gif /nonexistent/x.gif", "/nonexistent/x.gif: cannot be written (no folder /nonexistent)"},
    {"PngInNoFolder", "run animscene --png 10=/nonexistent/x.png",
     "/nonexistent/x.png: cannot be written (no folder /nonexistent)"},
    {"PngIsAFolder", "run animscene --png 10=@/folder", "@/folder: is a folder; give a file name"},
    {"PngWithoutFrame", "run animscene --png shot.png", "--png: 'shot.png': expected FRAME=FILE, for example 100=shot.png"},
    {"SamePathTwice", "run animscene --gif @/x --wav @/x", "@/x: given to both --gif and --wav"},
    {"GifEmpty", "run animscene --gif ''", "--gif: needs a value"},
    {"WavEmpty", "run animscene --wav ''", "--wav: needs a value"},
    {"StatsFileEmpty", "run animscene --stats-file ''", "--stats-file: needs a value"},
    {"StatsFileIsTheTrace", "run animscene --stats-file @/t.jsonl", "@/t.jsonl: given to both --trace and --stats-file"},
    {"PngIsTheInput", "run animscene --input @/in.txt --png 5=@/in.txt",
     "@/in.txt: given to both --input and --png: an output may not replace an input"},
    {"GifInAFolderOfNoFiles", "run animscene --gif /proc/x.gif", "/proc/x.gif: cannot be written (No such file or directory)"},
    {"GifOnceAlone", "run animscene --gif-once", "--gif-once: goes with --gif FILE"},
    {"WindowFillAlone", "run animscene --window-fill", "--window-fill: goes with --window"},
    {"CapturesAlone", "run animscene --captures shots", "--captures: goes with --window"},
    {"CapturesEmpty", "run animscene --window --captures ''", "--captures: needs a value"},
    {"PictureScaleAlone", "run animscene --picture-scale 2", "--picture-scale: goes with --png, --gif or --window"},
    {"PictureScaleNone", "run animscene --gif x.gif --picture-scale 0", "--picture-scale: 0 is out of range (1 to 6)"},
    {"PictureScaleTooLarge", "run animscene --gif x.gif --picture-scale 7", "--picture-scale: 7 is out of range (1 to 6)"},
    {"PortCostWord", "run animscene --port-cost many", "--port-cost: 'many' is not a whole number"},
    {"OptionWithoutValue", "run animscene --wav", "--wav: needs a value"},
    {"UnknownOption", "run animscene --frobnicate", "--frobnicate: unknown option (brim run --help lists them)"},
    {"DosUnknownOption", "dos run animscene --frobnicate", "--frobnicate: unknown option (brim dos run --help lists them)"},
    {"DosCyclesTooFew", "dos run animscene --cycles 10", "--cycles: 10 is out of range (1000 to 1000000)"},
    {"DosUnknownProgram", "dos run pacman", "pacman: unknown program (titlemenu or animscene)"},
    {"DosUnknownCommand", "dos frobnicate", "frobnicate: unknown command (brim dos --help lists them)"},
};

// Cases of SIMULATOR_ONLY carry their full command and go in unchanged. Those of BOTH_MACHINES
// hold options only, and each becomes two cases, one per machine.
std::vector<BadCall> refused_cases() {
    std::vector<BadCall> all(std::begin(SIMULATOR_ONLY), std::end(SIMULATOR_ONLY));
    // A deque leaves its elements in place when it grows at the end, so the c_str() pointers
    // handed out below stay valid; a vector would move its strings. It is static because the cases
    // are used long after this function has returned.
    static std::deque<std::string> texts;  // the names and args of the two machines' cases
    for (const BadCall& c : BOTH_MACHINES) {
        for (const char* machine : {"Sim", "Dos"}) {
            const bool dos = machine[0] == 'D';
            // The prefix keeps the two names apart, as GoogleTest wants each name in a suite to be
            // unique: InputEmpty gives SimInputEmpty and DosInputEmpty.
            texts.push_back(std::string(machine) + c.name);
            // Taken before the next push_back, after which back() is the args text.
            const char* name = texts.back().c_str();
            // For MaxFramesZero this gives `run animscene --max-frames 0` and then `dos run
            // animscene --max-frames 0`.
            texts.push_back(std::string(dos ? "dos run" : "run") + " animscene " + c.args);
            // Both cases share one expected message, so a difference in wording between the
            // machines fails one of them.
            all.push_back({name, texts.back().c_str(), c.says});
        }
    }
    return all;
}

// The case's own name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCommand, ::testing::ValuesIn(refused_cases()),
                         [](const ::testing::TestParamInfo<BadCall>& param) { return std::string(param.param.name); });

TEST(CommandLine, AWindowWithoutADisplayIsRefused) {
    // SDL_VIDEODRIVER is unset along with the two display variables because it can select a driver
    // that needs no display, and the window would then not be refused.
    const auto r = run_brim("run animscene --window", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: --window: no display: set DISPLAY or use xvfb-run\n");
}

}  // namespace

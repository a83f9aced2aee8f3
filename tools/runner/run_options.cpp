/*
 * Builds a run's command line on CLI11 in two steps. The add functions bind flags, names and paths
 * straight to RunOptions, while numbers, offsets and FRAME=FILE pairs land as raw text in
 * RunOptionTexts; CLI11 writes through these references, so both objects must outlive the parse.
 * After it, finish_run_options turns the texts into values and checks which options go together,
 * and check_window_and_recording does the same for the window and the recording. A refusal here
 * leaves as BadInput naming the option or word, while parse_error_line words CLI11's own
 * exceptions in the same one-line style.
 */
#include "tools/runner/run_options.h"

#include <CLI/CLI.hpp>

#include <ext/stdio_filebuf.h>

#include <charconv>
#include <istream>
#include <cstdlib>

#include "host/input_script.h"
#include "host/quoted_word.h"
#include "tools/files/bad_input.h"
#include "tools/files/input_file.h"
#include "tools/capture/still_scale.h"
#include "tools/runner/run_limit.h"
#include "tools/video/video_file.h"

namespace {
// Shared by two places that must agree: a_name returns it as the validator's message, and
// parse_error_line searches CLI11's error for it to tell a missing value from a wrong one.
constexpr const char* NEEDS_A_VALUE = "needs a value";
}

// The whole text must be digits of one base and fit 32 bits: "0x10" gives 16, "10" gives 10. The
// prefix is skipped by hand because from_chars does not accept one. A bare "0x" is too short to
// count as hex, so it is read as decimal, stops at the 'x' and is refused.
uint32_t parse_offset(const std::string& text, const std::string& option) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    uint32_t v = 0;
    auto [ptr, ec] = std::from_chars(begin, end, v, hex ? 16 : 10);
    if (begin == end || ec != std::errc{} || ptr != end)
        throw BadInput(option, quoted_word(text) + " is not an archive offset (hex like 0x27E532 or decimal)");
    return v;
}

// Both bounds are inclusive. A sign, a blank or a trailing letter is refused as not a whole
// number, since from_chars takes none of them for an unsigned value.
uint64_t parse_count(const std::string& text, const std::string& option, uint64_t min, uint64_t max) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // Overflow is let through here on purpose: from_chars still moves past all the digits, so a
    // 30-digit number is reported as out of range by the next test and not as malformed.
    if (text.empty() || ptr != end || (ec != std::errc{} && ec != std::errc::result_out_of_range))
        throw BadInput(option, quoted_word(text) + " is not a whole number");
    // The overflow test cannot be left to the bounds: from_chars leaves v at 0 then, which would
    // pass wherever min is 0.
    if (ec == std::errc::result_out_of_range || v < min || v > max)
        throw BadInput(option, text + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
    return v;
}

// CLI11 reads an empty string from a validator as acceptance and any other as the error message.
const CLI::Validator& a_name() {
    // An empty name would quietly mean "no file": refused as a missing value is.
    static const CLI::Validator name(
        [](std::string& value) { return value.empty() ? std::string(NEEDS_A_VALUE) : std::string(); }, "", "a name");
    return name;
}

void add_machine_independent_options(CLI::App& app, RunOptions& o, RunOptionTexts& t) {
    // Words CLI11 does not know stay in app.remaining() instead of raising an error, so a command
    // that uses these options has to call refuse_extras or a mistyped option goes unnoticed.
    app.allow_extras();
    app.add_option("--archive", o.archive, "Archive file to serve (default: the sample archive)")
        ->type_name("FILE")
        ->check(a_name());
    app.add_flag("--play-broken-archive", o.play_broken_archive,
                 "Run even on an archive whose blocks lack the shapes the programs need (brim archive check)");
    app.add_option("--input", o.input, "Input script: one 'FRAME EVENT' a line")->type_name("FILE")->check(a_name());
    app.add_flag("--no-host", o.no_host, "Start with INT 3 pointing at a plain IRET");
    app.add_option("--fail-open", t.fail_open, "The host refuses to open the block at OFFSET (repeatable)")
        ->type_name("OFFSET")
        ->take_all();
    app.add_flag("--no-music", o.no_music, "The host gives no music handle");
    app.add_option("--trace", o.trace, "Write the trace (JSON Lines) to FILE")->type_name("FILE")->check(a_name());
    app.add_option("--max-frames", t.max_frames,
                   "Stop a run that has not ended by frame N (exit 3); without a window a run also stops " +
                       std::to_string(FRAMES_AFTER_LAST_EVENT) + " frames after the script's last event")
        ->type_name("N");
}

// Includes the machine-independent set, so an app gets one of the two calls and not both: CLI11
// throws when an option name is added twice.
void add_run_options(CLI::App& app, RunOptions& o, RunOptionTexts& t) {
    add_machine_independent_options(app, o, t);
    app.add_option("--png", t.png, "Write the frame shown at FRAME to FILE (repeatable)")
        ->type_name("FRAME=FILE")
        ->take_all();
    app.add_option("--gif", o.gif, "Write the whole run as an animated GIF that loops")
        ->type_name("FILE")
        ->check(a_name());
    app.add_flag("--gif-once", o.gif_once, "With --gif: play the animation once instead of looping");
    app.add_option("--wav", o.wav, "Write the music the host plays")->type_name("FILE")->check(a_name());
    app.add_option("--video", o.video, "Write the run with its sound as .mkv (lossless), .mp4 or .webm")
        ->type_name("FILE")
        ->check(a_name());
    app.add_option("--video-scale", t.video_scale, "With --video: each pixel N x N (1 to 6; .mkv 1, else 4)")
        ->type_name("N");
    app.add_option("--picture-scale", t.picture_scale,
                   "--png, --gif and F12 at N times the 4:3 monitor's 320 x 240 (1 to 6; default: the screen's 320 x 200)")
        ->type_name("N");
    app.add_flag("--window", o.window,
                 "Run in an interactive window: F11 or Alt+Enter full screen, F8 the keyboard pointer, F12 a picture");
    app.add_flag("--window-fill", o.window_options.fill,
                 "With --window: the picture as large as the window takes at 4:3, not at whole multiples");
    app.add_option("--captures", o.window_options.captures,
                   std::string("With --window: the folder F12 writes its pictures to (default: ") + CAPTURES_FOLDER + ")")
        ->type_name("DIR")
        ->check(a_name());
    app.add_option("--rewind-memory", t.rewind_memory,
                   "With --window: the memory its rewinding keeps states in, in MB (4 to 4096, or 0 for none; default 64)")
        ->type_name("MB");
    app.add_option("--record", o.record, "Write the keyboard and mouse input the program gets as an input script")
        ->type_name("FILE")
        ->check(a_name());
    app.add_flag("--verbose", o.verbose, "Show what the sound library says about missing devices");
    app.add_option("--vram-cost", t.vram_cost, "Dots of virtual time per video memory access (a slow PC)")
        ->type_name("D");
    app.add_option("--port-cost", t.port_cost, "Dots of virtual time per port access")->type_name("D");
    app.add_flag("--stats", o.stats, "Print each frame's VRAM and port accesses against the ISA bus budget");
    app.add_option("--stats-file", o.stats_file, "Write the accesses of every frame as CSV")
        ->type_name("FILE")
        ->check(a_name());
    app.add_option("--save-state", t.save_state, "Write the whole simulated PC at the end of FRAME to FILE (repeatable)")
        ->type_name("FRAME=FILE")
        ->take_all();
    app.add_option("--load-state", o.load_state, "Go on from a machine state that --save-state wrote")
        ->type_name("FILE")
        ->check(a_name());
}

namespace {
// FRAME=FILE, for --png and --save-state.
std::pair<uint64_t, std::string> frame_and_file(const std::string& s, const std::string& option, const char* example) {
    // Splits at the first '=', so a file name may hold more of them: "100=a=b.png" is frame 100
    // and "a=b.png".
    const auto eq = s.find('=');
    uint64_t frame = 0;
    const char* end = s.data() + (eq == std::string::npos ? 0 : eq);
    auto [ptr, ec] = std::from_chars(s.data(), end, frame);
    // Refuses no '=', no frame ("=a.png"), a frame that is not all digits ("12a=a.png") or too
    // large, and no file ("100=").
    if (eq == std::string::npos || eq == 0 || ec != std::errc{} || ptr != end || eq + 1 == s.size())
        throw BadInput(option, quoted_word(s) + ": expected FRAME=FILE, for example " + example);
    return {frame, s.substr(eq + 1)};
}
}  // namespace

// Runs once, after the parse: the lists are appended to, so a second call would double them. An
// empty text means the option was not given and leaves the default in place. It throws at the
// first bad option, with the earlier ones already stored.
void finish_run_options(RunOptions& o, const RunOptionTexts& t) {
    // The host keeps a fixed table of refused offsets, on DOS as here.
    if (t.fail_open.size() > MAX_FAIL_OPEN)
        throw BadInput("--fail-open", "at most " + std::to_string(MAX_FAIL_OPEN) + " offsets");
    for (const auto& s : t.fail_open) o.fail_open.push_back(parse_offset(s));
    for (const auto& s : t.png) o.png.push_back(frame_and_file(s, "--png", "100=shot.png"));
    for (const auto& s : t.save_state) o.save_states.push_back(frame_and_file(s, "--save-state", "100=menu.state"));
    // The same bound as a script's frames, so the limit means the same on both machines.
    if (!t.max_frames.empty()) o.max_frames = parse_count(t.max_frames, "--max-frames", 1, SCRIPT_FRAME_MAX);
    constexpr uint64_t MAX_COST = 1'000'000;  // dots; more than two frames per access
    if (!t.vram_cost.empty()) o.vram_cost = static_cast<uint32_t>(parse_count(t.vram_cost, "--vram-cost", 0, MAX_COST));
    if (!t.port_cost.empty()) o.port_cost = static_cast<uint32_t>(parse_count(t.port_cost, "--port-cost", 0, MAX_COST));
    if (o.gif_once && o.gif.empty()) throw BadInput("--gif-once", "goes with --gif FILE");
    if (!o.video.empty()) video_format_of(o.video);
    if (!t.picture_scale.empty()) {
        if (o.png.empty() && o.gif.empty() && !o.window) throw BadInput("--picture-scale", "goes with --png, --gif or --window");
        o.picture_scale = static_cast<uint8_t>(parse_count(t.picture_scale, "--picture-scale", 1, capture::StillScale::MAX));
        // The window's pictures read their scale from their own options, so the value is copied
        // once it has passed its check.
        o.window_options.picture_scale = o.picture_scale;
    }
    if (!t.rewind_memory.empty()) {
        if (!o.window) throw BadInput("--rewind-memory", "goes with --window");
        const uint64_t mb = parse_count(t.rewind_memory, "--rewind-memory", 0, RunOptions::MAX_REWIND_MEMORY_MB);
        // The accepted values have a gap that parse_count cannot express: it lets 0 to the maximum
        // through, and this refuses what lies between 0 and the minimum. With a minimum of 4, "3"
        // gets past parse_count and stops here.
        if (mb != 0 && mb < RunOptions::MIN_REWIND_MEMORY_MB)
            throw BadInput("--rewind-memory", "is 0 (no rewinding) or " + std::to_string(RunOptions::MIN_REWIND_MEMORY_MB) +
                                                  " to " + std::to_string(RunOptions::MAX_REWIND_MEMORY_MB) + " MB");
        o.rewind_memory_mb = static_cast<uint32_t>(mb);
    }
    if (!t.video_scale.empty()) {
        if (o.video.empty()) throw BadInput("--video-scale", "goes with --video FILE");
        // The upper bound is repeated in the option's help text; the two change together.
        o.video_scale = static_cast<uint8_t>(parse_count(t.video_scale, "--video-scale", 1, 6));
    }
}

namespace {
// Looks only at the environment, where a variable set to nothing counts as unset; opening the
// window can still fail later. SDL_VIDEODRIVER counts because it can name an SDL driver that needs
// no display server.
bool has_display() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v != nullptr && *v != '\0') return true;
    return false;
}
}  // namespace

// Goes by the window argument and not by o.window, so the caller decides whether this run has one.
void check_window_and_recording(const RunOptions& o, bool window) {
    if (!window && o.window_options.fill) throw BadInput("--window-fill", "goes with --window");
    if (!window && !o.window_options.captures.empty()) throw BadInput("--captures", "goes with --window");
    if (window && !has_display()) throw BadInput("--window", "no display: set DISPLAY or use xvfb-run");
    if (!o.record.empty() && o.no_host) throw BadInput("--record", "without the host the program gets no input to record");
}

// A quoted form just two characters longer than the word gained nothing but its quotes, so the
// word is shown bare: --foo stays --foo. A longer form means something was escaped, and the quoted
// form is kept.
std::string shown_word(const std::string& word) {
    const std::string q = quoted_word(word);
    return q.size() == word.size() + 2 ? word : q;
}

// Reports the first leftover word only. An empty word is a possible argument, hence the test
// before word[0]; it falls to the second message.
void refuse_extras(const CLI::App& app, const std::string& command) {
    const auto extras = app.remaining();
    if (extras.empty()) return;
    const std::string& word = extras.front();
    const std::string shown = shown_word(word);
    if (!word.empty() && word[0] == '-') throw BadInput(shown, "unknown option (" + command + " --help lists them)");
    throw BadInput(shown, "unexpected here (" + command + " --help says what goes where)");
}

// Depends on CLI11's exception types and also on the wording of its messages, so a change of the
// library's texts can send an error to a vaguer line without failing to build.
std::string parse_error_line(const CLI::ParseError& e, const std::string& command) {
    const std::string what = e.what();
    // CLI11 begins its messages about one option with the option's name and a colon.
    const auto colon = what.find(':');
    // "--png: ..." gives "--png"; a message that does not begin with an option is put down to the
    // command.
    const std::string subject = what.rfind("--", 0) == 0 && colon != std::string::npos ? what.substr(0, colon) : command;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        return subject + (what.find("At Most") != std::string::npos ? ": given more than once (it takes one value)"
                                                                    : ": needs a value");
    // Arises for apps without allow_extras. The unexpected words follow the message's colon,
    // separated by blanks, and only the first is named.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && colon != std::string::npos) {
        std::string words = what.substr(colon + 1);
        words.erase(0, words.find_first_not_of(' '));
        const std::string first = words.substr(0, words.find(' '));
        return shown_word(first) + ": " + (first.rfind("-", 0) == 0 ? "unknown option" : "unknown command") + " (" +
               command + " --help lists them)";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        if (what.find("PROGRAM") != std::string::npos) return "PROGRAM: missing (titlemenu or animscene)";
        // The message begins with the missing argument's name: "ARCHIVE is required" becomes
        // "ARCHIVE: missing". One that names none of these, such as that for a missing subcommand,
        // falls to the line below.
        if (what.find("ARCHIVE") != std::string::npos || what.find("DIR") != std::string::npos ||
            what.find("FILE") != std::string::npos)
            return what.substr(0, what.find(' ')) + ": missing (" + command + " --help)";
        return "a command is missing (" + command + " --help lists them)";
    }
    // Has to come before the general ValidationError case, which would otherwise answer for an
    // empty name too.
    if (dynamic_cast<const CLI::ValidationError*>(&e) && what.find(NEEDS_A_VALUE) != std::string::npos)
        return subject + ": needs a value";
    if (dynamic_cast<const CLI::ValidationError*>(&e) || dynamic_cast<const CLI::ConversionError*>(&e))
        return subject + ": not a value it takes (" + command + " --help)";
    return command + ": cannot read the command line (" + command + " --help shows it)";
}

// The filebuf, a libstdc++ extension, owns the descriptor and closes it when the function ends,
// also when parsing throws. It is declared before the stream that reads through it, so it is
// destroyed after it.
InputScript read_input_script(const std::string& path) {
    // Opened once and read from that descriptor as a stream, a line at a time.
    __gnu_cxx::stdio_filebuf<char> buffer(open_input_file(path), std::ios::in);
    std::istream in(&buffer);
    return parse_input_script(in, path);
}

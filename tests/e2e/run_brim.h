// Runs build/brim as a user would and collects what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct BrimResult {
    int status = -1;
    std::string out;  // standard output, byte for byte
    std::string err;
};

inline std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> read_lines(const std::filesystem::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A scratch folder per test, removed afterwards.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        char tmpl[] = "/tmp/brim-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

// A window, if one is asked for, opens on SDL's dummy drivers: no display needed.
constexpr const char* DUMMY_DISPLAY = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";

// Runs PROGRAM with ARGS, `env` before it as in a shell (variables to set, or `env -u NAME`), with
// standard input closed; what it printed comes back.
inline BrimResult run_command(const std::string& env, const std::string& program, const std::string& args) {
    ScratchDir dir;
    const std::string cmd =
        env + " " + program + " " + args + " >" + (dir / "out").string() + " 2>" + (dir / "err").string() + " </dev/null";
    BrimResult r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_text(dir / "out");
    r.err = read_text(dir / "err");
    return r;
}

inline BrimResult run_brim(const std::string& args, const std::string& env = DUMMY_DISPLAY) {
    return run_command(env, std::string(BRIM_BUILD_DIR) + "/brim", args);
}

#include "tools/files/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace {

// The handler may only call async-signal-safe functions, so the paths live in a fixed table.
constexpr int SLOTS = 256;
constexpr size_t PATH_BYTES = PATH_MAX;
char g_paths[SLOTS][PATH_BYTES];
char g_keep_as[SLOTS][PATH_BYTES];  // "" for a file that is removed
std::atomic<bool> g_used[SLOTS];
std::atomic<int> g_holding{0};
volatile sig_atomic_t g_held = 0;

void remove_temporaries() {
    for (int i = 0; i < SLOTS; ++i)
        if (g_used[i].load()) {
            if (g_keep_as[i][0] != 0) ::rename(g_paths[i], g_keep_as[i]);
            else ::unlink(g_paths[i]);
        }
}

[[noreturn]] void die_of(int sig) {
    remove_temporaries();
    ::signal(sig, SIG_DFL);
    // Inside its handler the signal is blocked: let it through so brim dies of it.
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

void on_signal(int sig) {
    if (g_holding.load() > 0) {
        g_held = sig;
        return;
    }
    die_of(sig);
}

}  // namespace

void install_interrupt_cleanup() {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a held signal ends the wait it came in
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
}

int remember_temporary(const std::string& path, const std::string& keep_as) {
    if (path.size() >= PATH_BYTES || keep_as.size() >= PATH_BYTES) return -1;
    for (int i = 0; i < SLOTS; ++i) {
        if (g_used[i].load()) continue;
        std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
        std::memcpy(g_keep_as[i], keep_as.c_str(), keep_as.size() + 1);
        g_used[i].store(true);
        return i;
    }
    return -1;
}

void forget_temporary(int slot) {
    if (slot >= 0 && slot < SLOTS) g_used[slot].store(false);
}

HoldSignals::HoldSignals() { ++g_holding; }
HoldSignals::~HoldSignals() { --g_holding; }

int held_signal() { return g_held; }

void die_of_held_signal() {
    if (g_held != 0) die_of(g_held);
}

#include "tools/files/interrupt_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

struct Slot {
    std::atomic<bool> used{false};
    int folder_fd = -1;
    char name[NAME_MAX + 1];
    char keep_as[NAME_MAX + 1];  // "" for a file that is removed
};

// The handler reads the table through these two; a bigger table is made and published with the
// stopping signals blocked, and the old one is kept, so a handler never reads freed memory.
std::atomic<Slot*> g_slots{nullptr};
std::atomic<size_t> g_count{0};
std::vector<Slot*>* g_retired = nullptr;

std::atomic<int> g_holding{0};
std::atomic<int> g_finishing{0};
volatile sig_atomic_t g_held = 0;

constexpr int STOPS[] = {SIGINT, SIGTERM, SIGHUP};

void remove_temporaries() {
    Slot* slots = g_slots.load();
    const size_t count = g_count.load();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = slots[i];
        if (!s.used.load()) continue;
        if (s.keep_as[0] != 0) ::renameat(s.folder_fd, s.name, s.folder_fd, s.keep_as);
        else ::unlinkat(s.folder_fd, s.name, 0);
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
        if (g_finishing.load() > 0 && g_held != 0) die_of(sig);  // the second gives up
        g_held = sig;
        return;
    }
    die_of(sig);
}

// Called with the stopping signals blocked.
void grow_to(size_t count) {
    const size_t old_count = g_count.load();
    if (count <= old_count) return;
    Slot* old_slots = g_slots.load();
    auto* slots = new Slot[count];
    for (size_t i = 0; i < old_count; ++i) {
        slots[i].folder_fd = old_slots[i].folder_fd;
        std::memcpy(slots[i].name, old_slots[i].name, sizeof slots[i].name);
        std::memcpy(slots[i].keep_as, old_slots[i].keep_as, sizeof slots[i].keep_as);
        slots[i].used.store(old_slots[i].used.load());
    }
    g_slots.store(slots);
    g_count.store(count);
    if (old_slots != nullptr) {
        if (g_retired == nullptr) g_retired = new std::vector<Slot*>;
        g_retired->push_back(old_slots);
    }
}

}  // namespace

void install_interrupt_cleanup() {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    // One stop at a time, so that of two signals the second is always seen as the second.
    for (int sig : STOPS) sigaddset(&sa.sa_mask, sig);
    sa.sa_flags = 0;  // no SA_RESTART: a held signal ends the wait it came in
    for (int sig : STOPS) ::sigaction(sig, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

void restore_default_signals_for_child() {
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
}

BlockStops::BlockStops() {
    static_assert(sizeof before_ >= sizeof(sigset_t));
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : STOPS) sigaddset(&stops, sig);
    ::sigprocmask(SIG_BLOCK, &stops, reinterpret_cast<sigset_t*>(before_));
}

BlockStops::~BlockStops() { ::sigprocmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(before_), nullptr); }

void reserve_temporaries(size_t count) {
    const BlockStops blocked;
    grow_to(count);
}

int remember_temporary(int folder_fd, const std::string& name, const std::string& keep_as) {
    if (name.size() > NAME_MAX || keep_as.size() > NAME_MAX) return -1;
    size_t count = g_count.load();
    Slot* slots = g_slots.load();
    size_t free = count;
    for (size_t i = 0; i < count; ++i)
        if (!slots[i].used.load()) {
            free = i;
            break;
        }
    if (free == count) {
        grow_to(count < 32 ? 64 : count * 2);
        slots = g_slots.load();
    }
    Slot& s = slots[free];
    s.folder_fd = folder_fd;
    std::memcpy(s.name, name.c_str(), name.size() + 1);
    std::memcpy(s.keep_as, keep_as.c_str(), keep_as.size() + 1);
    s.used.store(true);
    return static_cast<int>(free);
}

void forget_temporary(int slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < g_count.load()) g_slots.load()[slot].used.store(false);
}

HoldSignals::HoldSignals() { ++g_holding; }
HoldSignals::~HoldSignals() { --g_holding; }

FinishOnStop::FinishOnStop() { ++g_finishing; }
FinishOnStop::~FinishOnStop() { --g_finishing; }

int held_signal() { return g_held; }

void die_of_held_signal() {
    if (g_held != 0) die_of(g_held);
}

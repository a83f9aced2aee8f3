#include "tools/runner/rewind_ring.h"

#include <time.h>

#include <algorithm>
#include <cstring>

#include "platform/sim/state_io.h"

namespace {

// A state's bytes go in pages of this size where a field is at least that long (the memory, the
// planes, the statics); a page equal to the one at the same place in the state before is shared.
constexpr size_t PAGE_SIZE = 4096;

constexpr uint64_t CLOCK_EVERY = 32;

// However cheap the frames, a seek runs over no more than this many from a state (29 s of play): a
// state costs some 100 us, so this is a few hundredths of even the menu's cheapest frames.
constexpr uint64_t MOST_FRAMES_BETWEEN = 2048;

}  // namespace

struct RewindRing::Page {
    Page(const uint8_t* from, size_t n, std::shared_ptr<size_t> count) : bytes(from, from + n), count_(std::move(count)) {
        *count_ += bytes.size();
    }
    ~Page() { *count_ -= bytes.size(); }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    const std::vector<uint8_t> bytes;

private:
    std::shared_ptr<size_t> count_;
};

struct RewindRing::State {
    uint64_t frame = 0;  // taken at the start of this retrace: frames from `frame` on are still to come
    std::vector<uint8_t> small;  // the short fields, one after another
    std::vector<std::shared_ptr<const Page>> pages;  // the long ones, page by page
    ProgramStack::Image stack;
    sim::Machine::Tables tables;
    sim::SimHost::Counts host_counts;
    size_t own_bytes() const { return small.capacity() + stack.bytes.capacity() + sizeof(State); }
};

namespace {

// Writes a state's fields into a State, sharing each page equal to the one at its place in `before`.
class PageWriter final : public sim::StateIo {
public:
    PageWriter(RewindRing::State& into, const RewindRing::State* before, std::shared_ptr<size_t> count)
        : into_(into), before_(before), count_(std::move(count)) {}
    bool loading() const override { return false; }
    void raw(void* p, size_t n) override {
        if (n == 0) return;
        const auto* b = static_cast<const uint8_t*>(p);
        if (n < PAGE_SIZE) {
            into_.small.insert(into_.small.end(), b, b + n);
            return;
        }
        for (size_t at = 0; at < n; at += PAGE_SIZE) {
            const size_t size = std::min(PAGE_SIZE, n - at);
            const size_t k = into_.pages.size();
            if (before_ && k < before_->pages.size()) {
                const auto& old = before_->pages[k];
                if (old->bytes.size() == size && std::memcmp(old->bytes.data(), b + at, size) == 0) {
                    into_.pages.push_back(old);
                    continue;
                }
            }
            into_.pages.push_back(std::make_shared<const RewindRing::Page>(b + at, size, count_));
        }
    }

private:
    RewindRing::State& into_;
    const RewindRing::State* before_;
    std::shared_ptr<size_t> count_;
};

// Reads them back, in the order they were written.
class PageReader final : public sim::StateIo {
public:
    explicit PageReader(const RewindRing::State& from) : from_(from) {}
    bool loading() const override { return true; }
    void raw(void* p, size_t n) override {
        if (n == 0) return;  // an empty list's data may be null
        auto* b = static_cast<uint8_t*>(p);
        if (n < PAGE_SIZE) {
            if (small_ + n > from_.small.size()) throw std::logic_error("a rewind state read past its end");
            std::memcpy(b, from_.small.data() + small_, n);
            small_ += n;
            return;
        }
        for (size_t at = 0; at < n;) {
            if (page_ >= from_.pages.size()) throw std::logic_error("a rewind state read past its pages");
            const std::vector<uint8_t>& page = from_.pages[page_++]->bytes;
            if (page.size() > n - at) throw std::logic_error("a rewind state's page is longer than its field");
            std::memcpy(b + at, page.data(), page.size());
            at += page.size();
        }
    }

private:
    const RewindRing::State& from_;
    size_t small_ = 0;
    size_t page_ = 0;
};

}  // namespace

RewindRing::RewindRing(RewindSetup setup)
    : machine_(setup.machine), host_(setup.host), music_(setup.music), stack_(setup.stack),
      statics_(std::move(setup.statics)), limit_(setup.limit),
      unavailable_(std::move(setup.unavailable)), page_bytes_(std::make_shared<size_t>(0)) {
    if (unavailable_.empty() && !statics_.known()) unavailable_ = "rewinding is off: this program's statics are not known";
    if (unavailable_.empty() && limit_ == 0) unavailable_ = "rewinding is off (--rewind-memory 0)";
}

RewindRing::~RewindRing() = default;

std::chrono::nanoseconds RewindRing::cpu_now() const {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

RewindFigures RewindRing::figures() const {
    RewindFigures f;
    f.states = states_.size();
    f.bytes = *page_bytes_ + own_bytes_;
    f.limit = limit_;
    f.earliest = states_.empty() ? 0 : states_.front()->frame;
    return f;
}

bool RewindRing::seek(uint64_t frame) {
    if (!unavailable_.empty() || states_.empty()) return false;
    if (frame < states_.front()->frame || frame > played_) return false;
    pending_ = frame;
    return true;
}

bool RewindRing::shows(uint64_t frame) const { return mode_ != Mode::Replaying || frame == target_; }

bool RewindRing::shown(uint64_t frame) {
    if (mode_ == Mode::Live) played_ = std::max(played_, frame);
    if (!arrived_ || *arrived_ != frame) return false;
    arrived_.reset();
    return true;
}

bool RewindRing::live_at(uint64_t frame) {
    if (mode_ == Mode::Replaying || pending_) return false;
    if (mode_ == Mode::Held) {
        cut_branch(frame - 1);
        mode_ = Mode::Live;
    }
    return true;
}

void RewindRing::cut_branch(uint64_t frame) {
    branch_.clear();
    played_ = frame;
    // The states of frames after it hold the old branch's input.
    while (!states_.empty() && states_.back()->frame > frame + 1) {
        own_bytes_ -= states_.back()->own_bytes();
        states_.pop_back();
    }
    if (recording_) recording_->cut_after(frame);
    spent_since_state_ = {};
    last_seen_ = cpu_now();
}

void RewindRing::at_retrace(uint64_t frame) {
    if (!unavailable_.empty()) return;
    if (mode_ == Mode::Replaying) {
        // The music goes on unheard, at the moments it is rendered at when it is heard.
        if (music_heard_) music_->skip_until(machine_.clock.seconds());
        if (frame == target_ + 1) {
            if (host_) host_->replace_input(script_rest_);
            mode_ = Mode::Held;
            arrived_ = target_;
        }
        return;
    }
    if (pending_) {
        const uint64_t target = *pending_;
        pending_.reset();
        if (mode_ == Mode::Live && host_) {
            branch_ = host_->applied_input();
            // The run's own script, whole: after a seek the host holds only its events from there.
            if (!script_kept_) script_rest_ = host_->input();
            script_kept_ = true;
        }
        // The nearest state at or before the frame (frames from a state's own on are to come). The
        // machine here is never on the branch ahead of the frame on screen: the frame after it ran
        // without the branch's input, so even a step forward goes back to a state.
        auto it = std::upper_bound(states_.begin(), states_.end(), target,
                                   [](uint64_t f, const std::unique_ptr<State>& s) { return f < s->frame; });
        if (it == states_.begin()) return;  // seek() keeps to the states' range
        const State& from = **std::prev(it);
        target_ = target;
        put_parts_back(from);
        stack_.resume(from.stack);
    }
    if (mode_ != Mode::Live) return;
    // Music that a front end renders goes on unheard over a seek's frames, as it would have been
    // rendered; music nobody renders (no sound device) stays where it stands, as it does in play.
    if (music_ && !music_heard_ && music_->rendered_until() > 0.0) music_heard_ = true;
    if (states_.empty()) return keep_state(frame);
    if (frame <= states_.back()->frame) return;
    // The thread's CPU clock is a system call, as dear as a whole frame of the menu: it is read
    // once in CLOCK_EVERY frames.
    if (frame % CLOCK_EVERY != 0) return;
    const auto now = cpu_now();
    if (last_seen_.count() != 0) spent_since_state_ += now - last_seen_;
    last_seen_ = now;
    if (spent_since_state_ >= last_cost_ * STATE_COST_SHARE || frame >= states_.back()->frame + MOST_FRAMES_BETWEEN)
        keep_state(frame);
}

void RewindRing::keep_state(uint64_t frame) {
    const auto began = cpu_now();
    // The ring owns the state before the stack is taken: this frame comes back when the run goes
    // back to it, and must own nothing then.
    states_.push_back(std::make_unique<State>());
    State* s = states_.back().get();
    s->frame = frame;
    if (stack_.capture(s->stack)) {
        // Back at this retrace: the frames from here to the one asked for run on the branch's input.
        mode_ = Mode::Replaying;
        if (host_) host_->replay_input(branch_);
        if (music_heard_) music_->skip_until(machine_.clock.seconds());
        last_seen_ = cpu_now();
        return;
    }
    const State* before = states_.size() < 2 ? nullptr : states_[states_.size() - 2].get();
    PageWriter w(*s, before, page_bytes_);
    machine_.visit_state(w);
    if (host_) host_->visit_state(w);
    if (music_) music_->visit_state(w);
    std::vector<uint8_t> statics = statics_bytes(statics_);
    w.raw(statics.data(), statics.size());
    s->tables = machine_.tables();
    if (host_) s->host_counts = host_->counts();
    own_bytes_ += s->own_bytes();
    thin_out();
    const auto now = cpu_now();
    // The cost of a state, smoothed: one that met a cold cache or a busy machine must not space the
    // next ones far apart. The first, which makes every page, is no guide.
    const auto cost = now - began;
    if (states_.size() == 2 || last_cost_.count() == 0)
        last_cost_ = cost;
    else if (states_.size() > 2)
        last_cost_ = (last_cost_ * 7 + cost) / 8;
    spent_since_state_ = {};
    last_seen_ = now;
}

// The state whose two neighbours lie closest together goes first, so those kept stay spread over
// the whole run; the first and the newest always stay.
void RewindRing::thin_out() {
    while (states_.size() > 2 && *page_bytes_ + own_bytes_ > limit_) {
        size_t drop = 1;
        uint64_t narrowest = UINT64_MAX;
        for (size_t i = 1; i + 1 < states_.size(); ++i) {
            const uint64_t gap = states_[i + 1]->frame - states_[i - 1]->frame;
            if (gap < narrowest) {
                narrowest = gap;
                drop = i;
            }
        }
        own_bytes_ -= states_[drop]->own_bytes();
        states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
}

void RewindRing::put_parts_back(const State& s) {
    PageReader r(s);
    machine_.visit_state(r);
    if (host_) host_->visit_state(r);
    if (music_) music_->visit_state(r);
    std::vector<uint8_t> statics(statics_.size());
    r.raw(statics.data(), statics.size());
    put_statics_back(statics_, statics);
    machine_.put_back(s.tables);
    if (host_) host_->cut_to(s.host_counts);
    if (on_put_back_) on_put_back_();
}

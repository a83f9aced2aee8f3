#include "tools/runner/program_stack.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The stack the machine's entry points run on; one run at a time in a process.
ProgramStack* g_stack = nullptr;

constexpr size_t SIDE_SIZE = 64u << 10;

// The sanitizer's marks on a stack belong to the frames that made them: frames copied back keep
// none, and the copy reads the gaps between frames.
void unmark(const void* from, size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(from, bytes);
#else
    (void)from;
    (void)bytes;
#endif
}

// The sanitizer is told of each change of stack, so that it checks frames against the stack they
// are on (and a throw on the program's stack is no surprise to it).
void switching_to(const void* bottom, size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_start_switch_fiber(nullptr, bottom, size);
#else
    (void)bottom;
    (void)size;
#endif
}
void switched(const void** bottom_was = nullptr, size_t* size_was = nullptr) {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(nullptr, bottom_was, size_was);
#else
    (void)bottom_was;
    (void)size_was;
#endif
}

uintptr_t stack_pointer_of(const ucontext_t& c) { return static_cast<uintptr_t>(c.uc_mcontext.gregs[REG_RSP]); }

}  // namespace

ProgramStack::ProgramStack() : side_(SIDE_SIZE) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    void* m = ::mmap(nullptr, SIZE + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                     -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    mapping_ = static_cast<uint8_t*>(m);
    ::mprotect(mapping_, page, PROT_NONE);  // an overflow faults rather than writing on
    base_ = mapping_ + page;
    top_ = base_ + SIZE;
}

ProgramStack::~ProgramStack() {
    // The marks of frames left unwound would outlive the mapping, on whatever is mapped there next.
    unmark(base_, SIZE);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    ::munmap(mapping_, SIZE + page);
    if (g_stack == this) g_stack = nullptr;
}

void ProgramStack::enter() {
    ProgramStack& s = *g_stack;
    switched(&s.caller_bottom_, &s.caller_size_);
    try {
        s.result_ = s.main_();
    } catch (...) {
        s.thrown_ = std::current_exception();
    }
    // Back to run() through uc_link.
    switching_to(s.caller_bottom_, s.caller_size_);
}

int ProgramStack::run(int16_t (*main)()) {
    main_ = main;
    thrown_ = nullptr;
    unmark(base_, SIZE);
    g_stack = this;
    ::getcontext(&program_);
    program_.uc_stack.ss_sp = base_;
    program_.uc_stack.ss_size = SIZE;
    program_.uc_link = &caller_;
    ::makecontext(&program_, &ProgramStack::enter, 0);
    // Not swapcontext, which the sanitizer warns of on standard error whatever it is told.
    entered_ = false;
    ::getcontext(&caller_);
    if (!entered_) {
        entered_ = true;
        switching_to(base_, SIZE);
        ::setcontext(&program_);
    }
    switched();
    g_stack = nullptr;
    if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
    return result_;
}

bool ProgramStack::capture(Image& image) {
    ::getcontext(&image.context);
    if (came_back_) {
        came_back_ = false;
        switched();
        return true;
    }
    // From a little under the saved stack pointer: nothing below it is live at the call.
    const uintptr_t from = stack_pointer_of(image.context) - 128;
    const auto top = reinterpret_cast<uintptr_t>(top_);
    unmark(reinterpret_cast<const void*>(from), top - from);
    image.from = from;
    image.bytes.resize(top - from);
    std::memcpy(image.bytes.data(), reinterpret_cast<const void*>(from), image.bytes.size());
    return false;
}

void ProgramStack::put_back() {
    ProgramStack& s = *g_stack;
    switched();
    const Image& image = *s.resuming_;
    unmark(s.base_, SIZE);
    std::memcpy(reinterpret_cast<void*>(image.from), image.bytes.data(), image.bytes.size());
    // The floating-point state lies inside the context itself, wherever the copy is.
    static ucontext_t context;
    context = image.context;
    context.uc_mcontext.fpregs = &context.__fpregs_mem;
    s.came_back_ = true;
    switching_to(s.base_, SIZE);
    ::setcontext(&context);
    std::terminate();  // setcontext returns only on failure
}

void ProgramStack::resume(const Image& image) {
    resuming_ = &image;
    ::getcontext(&side_context_);
    side_context_.uc_stack.ss_sp = side_.data();
    side_context_.uc_stack.ss_size = side_.size();
    side_context_.uc_link = nullptr;
    ::makecontext(&side_context_, &ProgramStack::put_back, 0);
    switching_to(side_.data(), side_.size());
    ::setcontext(&side_context_);
    std::terminate();
}

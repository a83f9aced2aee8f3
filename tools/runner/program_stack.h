// A program run on a stack of its own, so that a run can go back to a retrace it has passed. At a
// retrace the used part of the stack is copied out with the registers (capture); later, from
// inside the program, the copy is put back and the program goes on from that retrace as if it had
// only just reached it (resume). Native frames hold the addresses of other frames, so an image
// goes back only into the stack it was taken from, at the same addresses.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <ucontext.h>

#include <exception>
#include <vector>

class ProgramStack {
public:
    // The front end's calls (a window drawing, a PNG written) run on it too.
    static constexpr size_t SIZE = 8u << 20;

    struct Image {
        ucontext_t context{};
        uintptr_t from = 0;          // the lowest address kept; the image runs to the stack's top
        std::vector<uint8_t> bytes;
    };

    ProgramStack();
    ~ProgramStack();
    ProgramStack(const ProgramStack&) = delete;
    ProgramStack& operator=(const ProgramStack&) = delete;

    // Runs `main` on this stack until it returns; what it throws is thrown again here.
    int run(int16_t (*main)());
    // On this stack: fills `image` and returns false; returns true when the run came back to it
    // through resume(). The caller's frame must hold nothing that changes after the call.
    bool capture(Image& image);
    // On this stack: puts `image` back and goes on from its capture(), which returns true. Whatever
    // the frames above it held is abandoned unwound, so they must own nothing.
    [[noreturn]] void resume(const Image& image);

private:
    static void enter();
    static void put_back();

    uint8_t* mapping_ = nullptr;  // a guard page, then the stack
    uint8_t* base_ = nullptr;
    uint8_t* top_ = nullptr;
    std::vector<uint8_t> side_;   // where put_back runs while the stack is overwritten
    ucontext_t caller_{};
    ucontext_t program_{};
    ucontext_t side_context_{};
    int16_t (*main_)() = nullptr;
    int result_ = 0;
    std::exception_ptr thrown_;
    const Image* resuming_ = nullptr;
    bool came_back_ = false;
    bool entered_ = false;
    const void* caller_bottom_ = nullptr;  // the stack run() was called on, for the sanitizer
    size_t caller_size_ = 0;
};

// The video device on FFmpeg's libraries (av_video_writer.h).
#include <cstdio>
#include <exception>

#include "tools/files/module_error.h"
#include "tools/video/av_video_writer.h"
#include "tools/video/video_device.h"

struct BrimVideo {
    video::AvVideoWriter writer;
};

namespace {

// Runs `work`; 0 with its exception's text in `error` when it throws.
template <class Work>
int guarded(char* error, size_t error_size, Work work) {
    // Catches everything, since callers come through a table of C functions and learn of a failure
    // by the 0 and the text.
    try {
        work();
        return 1;
    } catch (...) {
        put_module_error(error, error_size);
        return 0;
    }
}

BrimVideo* open(const BrimVideoSettings* settings, BrimVideoSink sink, char* error, size_t error_size) {
    BrimVideo* video = nullptr;
    // When the constructor throws, the assignment is not reached: video stays null and open
    // returns that, so guarded's own result is not needed.
    guarded(error, error_size, [&] { video = new BrimVideo{video::AvVideoWriter(*settings, sink)}; });
    return video;
}

int add_frame(BrimVideo* v, const uint8_t* rgb, uint64_t frame, char* error, size_t error_size) {
    return guarded(error, error_size, [&] { v->writer.add_frame(rgb, frame); });
}

int add_samples(BrimVideo* v, const int16_t* samples, size_t count, char* error, size_t error_size) {
    return guarded(error, error_size, [&] { v->writer.add_samples(samples, count); });
}

int finish(BrimVideo* v, uint64_t end_frame, char* error, size_t error_size) {
    return guarded(error, error_size, [&] { v->writer.finish(end_frame); });
}

void close(BrimVideo* v) { delete v; }

// Filled by position, so the order here must follow the fields of BrimVideoDevice.
constexpr BrimVideoDevice FFMPEG_DEVICE{BRIM_VIDEO_DEVICE_VERSION, open, add_frame, add_samples, finish, close};

}  // namespace

// Exported under its plain C name, because the program looks it up in the module by that string.
// Another version gets null rather than a table whose layout it may misread.
extern "C" __attribute__((visibility("default"))) const BrimVideoDevice* brim_video_device(uint32_t version) {
    return version == BRIM_VIDEO_DEVICE_VERSION ? &FFMPEG_DEVICE : nullptr;
}

// The video device of brim itself: FFmpeg is loaded with brim-video.so when a video is asked for.
#include <stdexcept>

#include "tools/files/bad_input.h"
#include "tools/files/brim_module.h"
#include "tools/video/video_device.h"

const BrimVideoDevice& video_device() {
    try {
        return module_table<BrimVideoDevice>("brim-video.so", "brim_video_device", BRIM_VIDEO_DEVICE_VERSION);
    } catch (const std::runtime_error& e) {
        throw BadInput("--video", e.what());
    }
}

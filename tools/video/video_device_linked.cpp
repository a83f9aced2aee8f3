// The video device linked into the program (the tests): FFmpeg is this process's own.
#include "tools/video/video_device.h"

const BrimVideoDevice& video_device() { return *brim_video_device(BRIM_VIDEO_DEVICE_VERSION); }

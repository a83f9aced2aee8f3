// The video writer: FFmpeg's encoders and containers behind a table of plain C functions. brim
// loads it from the module brim-video.so only for --video, so that any other run does not load
// libavcodec and the codec libraries under it; the tests link it (video_device_linked.cpp). Only C
// types cross the table, and no exception leaves it. The container's bytes come back through
// BrimVideoSink, so that they go where every other output of brim goes.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

struct BrimVideo;  // one file being written, the module's own

// The version of this table: a module built from other sources is refused.
constexpr uint32_t BRIM_VIDEO_DEVICE_VERSION = 1;

enum BrimVideoFormat : uint8_t {
    BRIM_VIDEO_MKV = 1,   // FFV1 and FLAC, lossless
    BRIM_VIDEO_MP4 = 2,   // H.264 (yuv420p) and AAC
    BRIM_VIDEO_WEBM = 3,  // VP9 (yuv420p) and Opus
};

// Where the container's bytes go. write returns 0 when all were taken, else nonzero (the writer
// gives up); seek is lseek's, or nullptr for an output that cannot seek.
struct BrimVideoSink {
    void* to;
    int (*write)(void* to, const uint8_t* bytes, size_t size);
    int64_t (*seek)(void* to, int64_t offset, int whence);
    int64_t (*size)(void* to);
};

struct BrimVideoSettings {
    uint8_t format;   // BrimVideoFormat
    uint8_t scale;    // each pixel becomes scale x scale, by nearest neighbour
    uint16_t width;   // of a frame as given to add_frame
    uint16_t height;
    // Frames a second as a fraction, kept exact wherever the container can hold it: frame n is
    // shown from n * rate_den / rate_num seconds.
    int32_t rate_num;
    int32_t rate_den;
    int32_t aspect_num;  // the shape of one pixel on the monitor, width to height
    int32_t aspect_den;
    int32_t sample_rate;  // of the 16-bit samples given to add_samples
    int32_t channels;
};

struct BrimVideoDevice {
    uint32_t version;
    // Opens the encoders and writes the container's header; nullptr with the reason in `error`.
    BrimVideo* (*open)(const BrimVideoSettings* settings, BrimVideoSink sink, char* error, size_t error_size);
    // Frame number `frame` (which only grows), width x height pixels of 8-bit RGB triples; it is
    // shown until the next frame's number. 0 on failure, with the reason in `error`.
    int (*add_frame)(BrimVideo* video, const uint8_t* rgb, uint64_t frame, char* error, size_t error_size);
    // The next `count` samples (channels interleaved), from machine time zero on.
    int (*add_samples)(BrimVideo* video, const int16_t* samples, size_t count, char* error, size_t error_size);
    // Encodes what is held back and writes the container's end; the last frame lasts until
    // `end_frame`.
    int (*finish)(BrimVideo* video, uint64_t end_frame, char* error, size_t error_size);
    void (*close)(BrimVideo* video);
};

// The module's one entry point: its table, or nullptr if it was built for another version.
const BrimVideoDevice* brim_video_device(uint32_t version);
}

// The device a video is written on: linked in, or loaded from brim-video.so (throws BadInput
// naming --video when the module cannot be found or loaded).
const BrimVideoDevice& video_device();

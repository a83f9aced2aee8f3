// A run as a video with its sound (--video), written through the video device (video_device.h)
// into an OutputFile, so that it appears whole when the run has ended or not at all. The format is
// the one the file's name ends in.
#pragma once

#include <stdint.h>

#include <exception>
#include <span>
#include <string>
#include <vector>

#include "platform/sim/frame.h"
#include "tools/files/output_file.h"
#include "tools/video/video_device.h"

// The format `path` asks for (.mkv, .mp4 or .webm); throws BadInput naming --video for another.
BrimVideoFormat video_format_of(const std::string& path);
// Each pixel a block of that many pixels by default: the lossless file keeps the screen's own
// size; the others hold colour at half the resolution and would smear the pixels' edges.
uint8_t default_video_scale(BrimVideoFormat format);

class VideoFile {
public:
    // Opens the encoders on the device and writes the container's header into `file`, which must
    // outlive this. `scale` 0: the format's default. Throws BadInput naming the file.
    VideoFile(OutputFile& file, uint8_t scale, int sample_rate, int channels);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // Frame `frame.number`, shown until the next one's. Each throws BadInput naming the file.
    void add_frame(const sim::Frame& frame);
    // The next samples of the run's sound.
    void add_samples(std::span<const int16_t> samples);
    // The last frame lasts until `end_frame`; then the file is committed.
    void finish(uint64_t end_frame);

private:
    [[noreturn]] void fail(const char* error);
    static int write(void* to, const uint8_t* bytes, size_t size);
    static int64_t seek(void* to, int64_t offset, int whence);
    static int64_t size(void* to);

    OutputFile& file_;
    const BrimVideoDevice& device_;
    BrimVideo* video_ = nullptr;
    std::exception_ptr write_error_;  // what OutputFile said when a write failed
    std::vector<uint8_t> rgb_;        // the frame being handed over, as RGB
};

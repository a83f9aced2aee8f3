// A video file with sound as brim writes it, on FFmpeg's libraries: frames and samples go in as
// the run makes them and leave as the container's bytes through the sink, so nothing of the run
// is kept but what the encoders hold back.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <stdint.h>

#include <memory>
#include <optional>
#include <vector>

#include "tools/video/av_stream.h"
#include "tools/video/video_device.h"

namespace video {

class AvVideoWriter {
public:
    // Opens the encoders and writes the header. Throws std::runtime_error.
    AvVideoWriter(const BrimVideoSettings& settings, BrimVideoSink sink);
    ~AvVideoWriter();
    AvVideoWriter(const AvVideoWriter&) = delete;
    AvVideoWriter& operator=(const AvVideoWriter&) = delete;

    void add_frame(const uint8_t* rgb, uint64_t frame);
    void add_samples(const int16_t* samples, size_t count);
    void finish(uint64_t end_frame);

private:
    void release();
    void open_container();
    void open_video();
    void open_audio();
    void scale_into(const uint8_t* rgb);
    int resample(const uint8_t* samples, int frames);
    void send_audio(bool all);

    BrimVideoSettings settings_;
    BrimVideoSink sink_;
    AVFormatContext* container_ = nullptr;
    AVIOContext* io_ = nullptr;
    std::unique_ptr<AvStream> video_;
    std::unique_ptr<AvStream> audio_;
    AVFrame* picture_ = nullptr;
    AVFrame* sound_ = nullptr;
    SwrContext* resample_ = nullptr;  // nullptr: the encoder takes the samples as they are
    AVAudioFifo* pending_ = nullptr;
    std::optional<uint64_t> last_frame_;
    int64_t samples_sent_ = 0;
};

}  // namespace video

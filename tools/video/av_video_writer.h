// A video file with sound as brim writes it, on FFmpeg's libraries: frames and samples go in as
// the run makes them and leave as the container's bytes through the sink, so nothing of the run
// is kept but what the encoders hold back. The encoders and the container work on a thread of
// their own, so that a frame is enlarged and the next one made while the last is encoded; an
// error there comes back from the next call.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <stdint.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "tools/video/av_stream.h"
#include "tools/video/serial_worker.h"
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
    void scale_into(AVFrame* picture, const uint8_t* rgb);
    void send_picture(int slot, int64_t duration);
    // On the worker's thread.
    void take_samples(const std::vector<int16_t>& samples);
    int resample(const uint8_t* samples, int frames);
    void send_audio(bool all);
    void end_streams();

    BrimVideoSettings settings_;
    BrimVideoSink sink_;
    AVFormatContext* container_ = nullptr;
    AVIOContext* io_ = nullptr;
    std::unique_ptr<AvStream> video_;
    std::unique_ptr<AvStream> audio_;
    // Pictures the enlargement fills in turn, each with the ticket of its encoding: the last
    // frame's waits for the next frame (which says how long it lasts) while the two before it
    // may still be in the encoder.
    std::array<AVFrame*, 3> pictures_{};
    std::array<uint64_t, 3> encoded_{};
    int held_ = 0;  // the last frame's picture
    AVFrame* sound_ = nullptr;
    SwrContext* resample_ = nullptr;  // nullptr: the encoder takes the samples as they are
    AVAudioFifo* pending_ = nullptr;
    std::optional<uint64_t> last_frame_;
    int64_t samples_sent_ = 0;
    std::unique_ptr<SerialWorker> worker_;  // made last, ended first
};

}  // namespace video

// A video file with sound as brim writes it, on FFmpeg's libraries: frames and samples go in as
// the run makes them and leave as the container's bytes through the sink, so nothing of the run
// is kept but what the encoders hold back. The encoders and the container work on threads of
// their own, so that the run makes the next frame while the last is enlarged and encoded; an error
// there comes back from the next call.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

#include <stdint.h>

#include <deque>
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
    void send_picture(int64_t duration);
    // On the container's thread.
    void take_samples(const std::vector<int16_t>& samples);
    int resample(const uint8_t* samples, int frames);
    void send_audio(bool all);
    void end_streams();

    // One encoder of the picture, with the picture it enlarges into and the thread it codes on.
    struct PictureCoder {
        std::unique_ptr<AvStream> stream;
        AVFrame* picture = nullptr;
        std::unique_ptr<SerialWorker> worker;
    };

    BrimVideoSettings settings_;
    BrimVideoSink sink_;
    AVFormatContext* container_ = nullptr;
    AVIOContext* io_ = nullptr;
    // Coders that take groups of `group_` frames in turn, each group from a key frame, side by
    // side (0: the one coder takes every frame).
    std::vector<PictureCoder> coders_;
    int group_ = 0;
    std::unique_ptr<AvStream> audio_;
    AVFrame* sound_ = nullptr;
    SwrContext* resample_ = nullptr;  // nullptr: the encoder takes the samples as they are
    AVAudioFifo* pending_ = nullptr;
    // The last frame, sent when the next one says how long it lasts; a frame like the one before
    // it shares that one's pixels.
    std::shared_ptr<const std::vector<uint8_t>> held_;
    // Frames given to the coders and not yet coded, oldest first, each by its coder and ticket:
    // the run waits when there are too many, so that memory stays the same however long it is.
    std::deque<std::pair<SerialWorker*, uint64_t>> coding_;
    uint64_t pictures_sent_ = 0;
    std::optional<uint64_t> last_frame_;
    int64_t samples_sent_ = 0;
    std::unique_ptr<SerialWorker> worker_;  // the container's thread: made last, ended first
};

}  // namespace video

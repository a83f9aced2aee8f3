// One stream of a container being written: its encoder, and the packets the encoder gives, which go
// to the container in its stream's time base.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace video {

// FFmpeg writes what it has to say on standard error; brim says one line of its own instead, and
// this keeps the library's last error for that line.
void keep_library_quiet();
// FFmpeg's error text for a code, with the library's last error message since the last call.
std::string av_error_text(int code);

struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Packets = std::vector<std::unique_ptr<AVPacket, PacketFree>>;

class AvStream {
public:
    // Finds the encoder `codec_name` and adds its stream to `container`, or codes into `shared`,
    // the stream of another encoder set up as this one is. Throws std::runtime_error naming the
    // encoder when the library has none by that name.
    AvStream(AVFormatContext* container, const char* codec_name, AVStream* shared = nullptr);
    ~AvStream();
    AvStream(const AvStream&) = delete;
    AvStream& operator=(const AvStream&) = delete;

    // Set up before open().
    AVCodecContext* codec() { return codec_; }
    AVStream* stream() { return stream_; }
    // Opens the encoder with these private options ("key=value:key=value", may be empty), on as
    // many of the machine's cores as it has, up to `max_threads`, and hands its parameters to the
    // stream. Throws std::runtime_error.
    void open(const std::string& options, int max_threads);

    // Encodes `frame` (nullptr: the end) and writes what comes out. A video frame lasts
    // `duration` (in the codec's time base); a sound frame its samples. Throws std::runtime_error.
    void send(const AVFrame* frame, int64_t duration = 0);
    // The same, keeping the packets for write(), in order, instead: for an encoder on a thread
    // of its own.
    void encode(const AVFrame* frame, int64_t duration, Packets& packets);
    // Writes a packet encode() gave to the container, which takes it over. Throws
    // std::runtime_error.
    void write(AVPacket* packet);

private:
    void drain();
    void submit(const AVFrame* frame, int64_t duration);
    // The next packet out of the encoder, stamped for the stream, in packet_; false when none.
    bool receive();

    AVFormatContext* container_;
    const AVCodec* encoder_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    bool owns_stream_ = true;
    AVPacket* packet_ = nullptr;
    // How long each frame in the encoder lasts, by its time stamp, until its packet comes out
    // (packets come in coding order, and a packet does not always carry a frame's duration).
    std::map<int64_t, int64_t> durations_;
};

}  // namespace video

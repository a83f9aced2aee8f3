/*
 * Feeds frames to one FFmpeg encoder and pulls its packets out through a single reused packet,
 * which gets its duration, stream index and the stream's time base on the way. From there a packet
 * is either written to the container at once or moved into a list for a later write. The codec's
 * fields are set before opening, the container's header comes after it, and a null frame ends the
 * coding. The last library error is kept for the whole process under a lock, so encoders on
 * several threads share it.
 */
#include "tools/video/av_stream.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace video {

namespace {

std::mutex g_complaint_lock;
std::string g_complaint;  // the library's last error message, for brim's own line

void keep_complaint(void*, int level, const char* format, va_list args) {
    // FFmpeg's levels rise as messages matter less: errors and worse pass, warnings and chatter
    // stop here.
    if (level > AV_LOG_ERROR) return;
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    std::string text = line;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::lock_guard<std::mutex> lock(g_complaint_lock);
    g_complaint = text;
}

std::string take_complaint() {
    const std::lock_guard<std::mutex> lock(g_complaint_lock);
    // Emptied as it is read, so that one message is not told again with a later failure.
    return std::exchange(g_complaint, std::string());
}

}  // namespace

void keep_library_quiet() { av_log_set_callback(keep_complaint); }

std::string av_error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    const std::string complaint = take_complaint();
    return complaint.empty() ? std::string(text) : std::string(text) + ": " + complaint;
}

AvStream::AvStream(AVFormatContext* container, const char* codec_name, AVStream* shared)
    : container_(container), owns_stream_(shared == nullptr) {
    encoder_ = avcodec_find_encoder_by_name(codec_name);
    if (!encoder_) throw std::runtime_error(std::string("this FFmpeg has no encoder ") + codec_name);
    codec_ = avcodec_alloc_context3(encoder_);
    packet_ = av_packet_alloc();
    stream_ = shared ? shared : avformat_new_stream(container_, nullptr);
    if (!codec_ || !packet_ || !stream_) throw std::runtime_error("out of memory");
    // Containers that keep the codec's set-up once in their header want it there, not in each
    // key frame.
    if (container_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

// The stream is not freed here: it belongs to the container, shared or not.
AvStream::~AvStream() {
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
}

void AvStream::open(const std::string& options, int max_threads) {
    AVDictionary* dict = nullptr;
    if (!options.empty() && av_dict_parse_string(&dict, options.c_str(), "=", ":", 0) < 0)
        throw std::runtime_error("bad options for " + std::string(encoder_->name));
    // The machine's cores (those this process may use), in slices or frames as the encoder can.
    codec_->thread_count = std::clamp(av_cpu_count(), 1, std::max(max_threads, 1));
    codec_->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    const int opened = avcodec_open2(codec_, encoder_, &dict);
    // Opening takes the options it knows out of the dictionary, so whatever is left is unknown to
    // the encoder. The key is copied because the entry dies with the dictionary.
    const AVDictionaryEntry* unused = av_dict_get(dict, "", nullptr, AV_DICT_IGNORE_SUFFIX);
    const std::string unknown = unused ? unused->key : "";
    av_dict_free(&dict);
    if (opened < 0) throw std::runtime_error(std::string(encoder_->name) + " did not open: " + av_error_text(opened));
    if (!unknown.empty()) throw std::runtime_error(std::string(encoder_->name) + " takes no option " + unknown);
    // A shared stream already has its parameters and time base from the encoder that made it.
    if (!owns_stream_) return;
    const int copied = avcodec_parameters_from_context(stream_->codecpar, codec_);
    if (copied < 0) throw std::runtime_error(av_error_text(copied));
    stream_->time_base = codec_->time_base;
}

void AvStream::submit(const AVFrame* frame, int64_t duration) {
    if (frame && codec_->codec_type == AVMEDIA_TYPE_VIDEO) durations_[frame->pts] = duration;
    // A full encoder would refuse the frame, which counts as an error here; both callers empty it
    // after each frame, so there is room.
    const int sent = avcodec_send_frame(codec_, frame);
    if (sent < 0) throw std::runtime_error(std::string(encoder_->name) + ": " + av_error_text(sent));
}

void AvStream::send(const AVFrame* frame, int64_t duration) {
    submit(frame, duration);
    drain();
}

void AvStream::encode(const AVFrame* frame, int64_t duration, Packets& packets) {
    submit(frame, duration);
    while (receive()) {
        packets.emplace_back(av_packet_alloc());
        if (!packets.back()) throw std::runtime_error("out of memory");
        // Moving the contents leaves packet_ blank for the next receive().
        av_packet_move_ref(packets.back().get(), packet_);
    }
}

bool AvStream::receive() {
    const int got = avcodec_receive_packet(codec_, packet_);
    // Either the encoder wants more input or, after the null frame, it has given everything.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return false;
    if (got < 0) throw std::runtime_error(std::string(encoder_->name) + ": " + av_error_text(got));
    // Looked up before rescaling, since the keys are in the codec's time base. With 1/60 there and
    // 1/1000 in the stream, time stamp 120 lasting 2 becomes 2000 lasting 33.
    if (const auto it = durations_.find(packet_->pts); it != durations_.end()) {
        packet_->duration = it->second;
        durations_.erase(it);
    }
    packet_->stream_index = stream_->index;
    av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
    return true;
}

// Only the contents are taken: the packet itself stays the caller's, to reuse or free.
void AvStream::write(AVPacket* packet) {
    // The container takes the packet over (and unreferences it) either way.
    const int written = av_interleaved_write_frame(container_, packet);
    if (written < 0) throw std::runtime_error(av_error_text(written));
}

void AvStream::drain() {
    while (receive()) write(packet_);
}

}  // namespace video

#include "tools/video/av_video_writer.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
}

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tools/video/pixel_blocks.h"

namespace video {

namespace {

constexpr int IO_BUFFER_SIZE = 1 << 16;


struct Codecs {
    const char* container;
    const char* video;
    const char* audio;
    // Private options of the encoders: the lossless one's smallest file in a time near the run's
    // own; for the lossy ones what looks like the screen at a size a page can carry, as quickly.
    // Each spreads its work over the machine's cores: FFV1 in slices coded side by side, x264 in
    // frames, VP9 in tiles and their rows.
    const char* video_options;
    // Threads for each coder of the picture: FFV1 one a slice; x264 holds frames for each thread,
    // which past 8 cost more memory than they save time; VP9's two coders four each.
    int video_threads;
    int64_t audio_bit_rate;
    // VP9 spends most of a frame's time on work its threads do not share, even on a frame like
    // the last: coders of their own take groups of frames in turn, each group from a key frame,
    // so that the stream is the one a single coder makes with its key frames 128 apart (libvpx's
    // own distance). Each coder costs some 50 MB.
    int coders = 1;
    int group = 0;
};

Codecs codecs_of(uint8_t format) {
    switch (format) {
    case BRIM_VIDEO_MKV: return {"matroska", "ffv1", "flac", "level=3:slices=16:slicecrc=1:coder=range_tab:context=1", 16, 0};
    case BRIM_VIDEO_MP4: return {"mp4", "libx264", "aac", "preset=veryfast:crf=18", 8, 128000};
    case BRIM_VIDEO_WEBM:
        return {"webm", "libvpx-vp9", "libopus", "crf=30:deadline=realtime:cpu-used=8:row-mt=1:tile-columns=2:lag-in-frames=0",
                4, 96000, 2, 128};
    default: throw std::runtime_error("unknown video format");
    }
}

int write_bytes(void* opaque, uint8_t* bytes, int size) {
    const BrimVideoSink& sink = *static_cast<const BrimVideoSink*>(opaque);
    return sink.write(sink.to, bytes, static_cast<size_t>(size)) == 0 ? size : AVERROR(EIO);
}

int64_t seek_bytes(void* opaque, int64_t offset, int whence) {
    const BrimVideoSink& sink = *static_cast<const BrimVideoSink*>(opaque);
    const int64_t at = (whence & AVSEEK_SIZE) ? sink.size(sink.to) : sink.seek(sink.to, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(EIO) : at;
}

void check(int code, const char* what) {
    if (code < 0) throw std::runtime_error(std::string(what) + ": " + av_error_text(code));
}

}  // namespace

AvVideoWriter::AvVideoWriter(const BrimVideoSettings& settings, BrimVideoSink sink) : settings_(settings), sink_(sink) {
    try {
        if (settings_.scale < 1 || settings_.width == 0 || settings_.height == 0 || settings_.channels < 1)
            throw std::runtime_error("no picture or no sound to write");
        keep_library_quiet();
        open_container();
        open_video();
        open_audio();
        AVDictionary* options = nullptr;
        // An MP4 that cannot go back to write its index at the start writes it in pieces instead.
        if (settings_.format == BRIM_VIDEO_MP4 && !sink_.seek) av_dict_set(&options, "movflags", "frag_keyframe+empty_moov", 0);
        const int written = avformat_write_header(container_, &options);
        av_dict_free(&options);
        check(written, "the container's header");
        for (PictureCoder& c : coders_) c.worker = std::make_unique<SerialWorker>();
        worker_ = std::make_unique<SerialWorker>();
    } catch (...) {
        release();
        throw;
    }
}

AvVideoWriter::~AvVideoWriter() { release(); }

void AvVideoWriter::release() {
    worker_.reset();
    for (PictureCoder& c : coders_) c.worker.reset();
    audio_.reset();
    for (PictureCoder& c : coders_) {
        c.stream.reset();
        av_frame_free(&c.picture);
    }
    coders_.clear();
    av_frame_free(&sound_);
    swr_free(&resample_);
    if (pending_) av_audio_fifo_free(pending_);
    pending_ = nullptr;
    avformat_free_context(container_);  // with our own AVIO it leaves io_ to us
    container_ = nullptr;
    if (io_) av_freep(&io_->buffer);
    avio_context_free(&io_);
}

void AvVideoWriter::open_container() {
    const Codecs c = codecs_of(settings_.format);
    check(avformat_alloc_output_context2(&container_, nullptr, c.container, nullptr), c.container);
    auto* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    if (!buffer) throw std::runtime_error("out of memory");
    io_ = avio_alloc_context(buffer, IO_BUFFER_SIZE, 1, &sink_, nullptr, write_bytes, sink_.seek ? seek_bytes : nullptr);
    if (!io_) {
        av_free(buffer);
        throw std::runtime_error("out of memory");
    }
    io_->seekable = sink_.seek ? AVIO_SEEKABLE_NORMAL : 0;
    container_->pb = io_;
    container_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Opus starts before time zero by its encoder's delay, which Matroska holds as the track's
    // codec delay: moving every stream later by it would put the first frame off time zero.
    container_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
}

void AvVideoWriter::open_video() {
    const Codecs c = codecs_of(settings_.format);
    group_ = c.group;
    // A second coder only where the cores are there for it: on fewer it is memory for nothing.
    const int coders = std::clamp(av_cpu_count() / std::max(c.video_threads, 1), 1, std::max(c.coders, 1));
    coders_.resize(static_cast<size_t>(coders));
    for (PictureCoder& coder : coders_) {
        coder.stream = std::make_unique<AvStream>(container_, c.video, coders_[0].stream ? coders_[0].stream->stream() : nullptr);
        AVCodecContext* v = coder.stream->codec();
        v->width = settings_.width * settings_.scale;
        v->height = settings_.height * settings_.scale;
        v->time_base = {settings_.rate_den, settings_.rate_num};
        v->framerate = {settings_.rate_num, settings_.rate_den};
        v->sample_aspect_ratio = {settings_.aspect_num, settings_.aspect_den};
        const bool lossless = settings_.format == BRIM_VIDEO_MKV;
        v->pix_fmt = lossless ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_YUV420P;
        if (!lossless) {
            // Full-range RGB to the limited range of BT.709 that players assume for a picture this
            // size (pixel_blocks.h), said in the file too.
            v->colorspace = AVCOL_SPC_BT709;
            v->color_primaries = AVCOL_PRI_BT709;
            v->color_trc = AVCOL_TRC_BT709;
            v->color_range = AVCOL_RANGE_MPEG;
        }
        if (group_ > 0) v->gop_size = group_;
        // Frames out of order need the index's edit list to start at time zero, and a pipe gets the
        // index in fragments that have none: there every frame refers only to earlier ones.
        if (settings_.format == BRIM_VIDEO_MP4 && !sink_.seek) v->max_b_frames = 0;
        coder.stream->open(c.video_options, c.video_threads);
        coder.picture = av_frame_alloc();
        if (!coder.picture) throw std::runtime_error("out of memory");
        coder.picture->format = v->pix_fmt;
        coder.picture->width = v->width;
        coder.picture->height = v->height;
        check(av_frame_get_buffer(coder.picture, 0), "a picture");
    }
    const AVCodecContext* v = coders_[0].stream->codec();
    AVStream* s = coders_[0].stream->stream();
    s->avg_frame_rate = v->framerate;
    s->r_frame_rate = v->framerate;
    s->sample_aspect_ratio = v->sample_aspect_ratio;
}

void AvVideoWriter::open_audio() {
    const Codecs c = codecs_of(settings_.format);
    audio_ = std::make_unique<AvStream>(container_, c.audio);
    AVCodecContext* a = audio_->codec();
    const AVCodec* encoder = a->codec;
    // Our rate and 16-bit samples where the encoder takes them (FLAC: the very samples), else its own.
    a->sample_rate = settings_.sample_rate;
    if (encoder->supported_samplerates) {
        bool takes = false;
        for (const int* r = encoder->supported_samplerates; *r; ++r) takes |= *r == settings_.sample_rate;
        if (!takes) a->sample_rate = encoder->supported_samplerates[0];
    }
    a->sample_fmt = AV_SAMPLE_FMT_S16;
    if (encoder->sample_fmts) {
        bool takes = false;
        for (const AVSampleFormat* f = encoder->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) takes |= *f == AV_SAMPLE_FMT_S16;
        if (!takes) a->sample_fmt = encoder->sample_fmts[0];
    }
    av_channel_layout_default(&a->ch_layout, settings_.channels);
    a->time_base = {1, a->sample_rate};
    a->bit_rate = c.audio_bit_rate;
    audio_->open("", 1);
    if (a->sample_rate != settings_.sample_rate || a->sample_fmt != AV_SAMPLE_FMT_S16) {
        AVChannelLayout ours{};
        av_channel_layout_default(&ours, settings_.channels);
        check(swr_alloc_set_opts2(&resample_, &a->ch_layout, a->sample_fmt, a->sample_rate, &ours, AV_SAMPLE_FMT_S16,
                                  settings_.sample_rate, 0, nullptr),
              "a resampler");
        av_channel_layout_uninit(&ours);
        check(swr_init(resample_), "a resampler");
    }
    const int frame_size = a->frame_size > 0 ? a->frame_size : 4096;
    pending_ = av_audio_fifo_alloc(a->sample_fmt, settings_.channels, frame_size);
    sound_ = av_frame_alloc();
    if (!pending_ || !sound_) throw std::runtime_error("out of memory");
    sound_->format = a->sample_fmt;
    sound_->sample_rate = a->sample_rate;
    sound_->nb_samples = frame_size;
    check(av_channel_layout_copy(&sound_->ch_layout, &a->ch_layout), "a sound frame");
    check(av_frame_get_buffer(sound_, 0), "a sound frame");
}

void AvVideoWriter::scale_into(AVFrame* picture, const uint8_t* rgb) {
    check(av_frame_make_writable(picture), "a picture");
    const Planes planes{{picture->data[0], picture->data[1], picture->data[2]},
                        {picture->linesize[0], picture->linesize[1], picture->linesize[2]}};
    if (settings_.format == BRIM_VIDEO_MKV)
        blocks_to_bgr0(rgb, settings_.width, settings_.height, settings_.scale, planes);
    else
        blocks_to_yuv420(rgb, settings_.width, settings_.height, settings_.scale, planes);
}

// The held frame to its coder, and its packets to the container in the frames' order.
void AvVideoWriter::send_picture(int64_t duration) {
    const uint64_t n = pictures_sent_++;
    PictureCoder& coder = group_ > 0 ? coders_[(n / static_cast<uint64_t>(group_)) % coders_.size()] : coders_[0];
    const bool key = group_ > 0 && n % static_cast<uint64_t>(group_) == 0;
    const auto pts = static_cast<int64_t>(*last_frame_);
    auto packets = std::make_shared<Packets>();
    const uint64_t ticket = coder.worker->post([this, &coder, rgb = held_, pts, duration, key, packets] {
        scale_into(coder.picture, rgb->data());
        coder.picture->pts = pts;
        coder.picture->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        coder.stream->encode(coder.picture, duration, *packets);
    });
    worker_->post([&coder, ticket, packets] {
        coder.worker->wait_for(ticket);
        for (const auto& packet : *packets) coder.stream->write(packet.get());
    });
    coding_.emplace_back(coder.worker.get(), ticket);
    // Room for every coder's group and a little more: memory stays the same however long the run.
    const size_t room = coders_.size() * static_cast<size_t>(std::max(group_, 1)) + 2;
    while (coding_.size() > room) {
        coding_.front().first->wait_for(coding_.front().second);
        coding_.pop_front();
    }
}

// A frame is sent when the next one comes, so that it lasts until then.
void AvVideoWriter::add_frame(const uint8_t* rgb, uint64_t frame) {
    if (last_frame_ && frame <= *last_frame_) return;
    if (last_frame_) send_picture(static_cast<int64_t>(frame - *last_frame_));
    worker_->wait_for(0);  // what went wrong there, said here
    const size_t size = static_cast<size_t>(settings_.width) * settings_.height * 3;
    if (!held_ || std::memcmp(held_->data(), rgb, size) != 0) held_ = std::make_shared<const std::vector<uint8_t>>(rgb, rgb + size);
    last_frame_ = frame;
}

void AvVideoWriter::add_samples(const int16_t* samples, size_t count) {
    const size_t whole = count - count % static_cast<size_t>(settings_.channels);
    if (whole == 0) return;
    worker_->post([this, copy = std::vector<int16_t>(samples, samples + whole)] { take_samples(copy); });
}

void AvVideoWriter::take_samples(const std::vector<int16_t>& samples) {
    const int frames = static_cast<int>(samples.size() / static_cast<size_t>(settings_.channels));
    if (!resample_) {
        void* in[1] = {const_cast<int16_t*>(samples.data())};
        if (av_audio_fifo_write(pending_, in, frames) < frames) throw std::runtime_error("out of memory");
    } else {
        resample(reinterpret_cast<const uint8_t*>(samples.data()), frames);
    }
    send_audio(false);
}

// `frames` of our samples through the resampler into what waits for the encoder; nullptr: what
// the resampler holds back for its filter. Returns how many it gave.
int AvVideoWriter::resample(const uint8_t* samples, int frames) {
    const int room = std::max(swr_get_out_samples(resample_, frames), 1);
    uint8_t** out = nullptr;
    check(av_samples_alloc_array_and_samples(&out, nullptr, settings_.channels, room, audio_->codec()->sample_fmt, 0),
          "resampled sound");
    const int made = samples ? swr_convert(resample_, out, room, &samples, frames) : swr_convert(resample_, out, room, nullptr, 0);
    const int kept = made > 0 ? av_audio_fifo_write(pending_, reinterpret_cast<void**>(out), made) : 0;
    av_freep(&out[0]);
    av_freep(&out);
    check(made, "resampling");
    if (kept < made) throw std::runtime_error("out of memory");
    return made;
}

void AvVideoWriter::send_audio(bool all) {
    // Whole frames of the encoder's size; the last may be short (every encoder here takes that).
    const int whole = audio_->codec()->frame_size > 0 ? audio_->codec()->frame_size : 4096;
    while (av_audio_fifo_size(pending_) >= whole || (all && av_audio_fifo_size(pending_) > 0)) {
        const int n = std::min(whole, av_audio_fifo_size(pending_));
        sound_->nb_samples = whole;  // the size its buffer was made for, if it must be made again
        check(av_frame_make_writable(sound_), "a sound frame");
        sound_->nb_samples = n;
        if (av_audio_fifo_read(pending_, reinterpret_cast<void**>(sound_->data), n) < n)
            throw std::runtime_error("lost samples");
        sound_->pts = samples_sent_;
        samples_sent_ += n;
        audio_->send(sound_);
    }
}

void AvVideoWriter::finish(uint64_t end_frame) {
    // The last frame stays on screen until the run's end, for one frame at least.
    if (last_frame_) send_picture(static_cast<int64_t>(std::max(end_frame, *last_frame_ + 1) - *last_frame_));
    last_frame_.reset();
    // What the coders hold back, oldest group first (VP9 holds none back).
    const size_t last = group_ > 0 && pictures_sent_ > 0 ? ((pictures_sent_ - 1) / static_cast<uint64_t>(group_)) % coders_.size() : 0;
    for (size_t i = 1; i <= coders_.size(); ++i) {
        PictureCoder& coder = coders_[(last + i) % coders_.size()];
        auto packets = std::make_shared<Packets>();
        const uint64_t ticket = coder.worker->post([&coder, packets] { coder.stream->encode(nullptr, 0, *packets); });
        worker_->post([&coder, ticket, packets] {
            coder.worker->wait_for(ticket);
            for (const auto& packet : *packets) coder.stream->write(packet.get());
        });
    }
    worker_->post([this] { end_streams(); });
    worker_->wait_all();
}

void AvVideoWriter::end_streams() {
    if (resample_)
        while (resample(nullptr, 0) > 0) {
        }
    send_audio(true);
    audio_->send(nullptr);
    check(av_write_trailer(container_), "the container's end");
    avio_flush(io_);
    check(io_->error, "writing");
}

}  // namespace video

// Reads back a video brim wrote, through the FFmpeg libraries brim writes it with: each stream's
// codec and shape, the time stamps of every decoded frame, chosen frames as 8-bit RGB and the sound
// as 16-bit samples.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <map>
#include <set>
#include <string>
#include <vector>

// Opens a video, sets up one ReadStream and one decoder for each stream of the container at the
// same index, then reads packets in file order and drains the matching decoder after each. Once
// the packets run out, the decoders are flushed, so that frames they held back are counted too.
// Stamps stay in their stream's own time_base and must be rescaled before they are compared with
// seconds or another stream. The result owns its data: the FFmpeg objects are freed before it is
// returned.
struct ReadStream {
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    std::string codec;
    AVRational time_base{0, 1};
    int64_t duration = 0;  // in time_base, as the container says
    int width = 0, height = 0;
    std::string pixel_format;
    AVRational aspect{0, 1};
    int sample_rate = 0, channels = 0;
    std::vector<int64_t> pts;                      // of each decoded frame, in time_base
    // A place the stream never reached has no entry, so ask count() before at().
    std::map<size_t, std::vector<uint8_t>> rgb;    // the frames asked for, by their place, as RGB
    // Channels are interleaved: one second of stereo at 44100 Hz is 88200 values.
    std::vector<int16_t> samples;                  // the sound, decoded and made 16-bit
    int64_t end = 0;                               // pts + duration of the last frame
};

// When opened is false, only error is filled in.
struct ReadVideo {
    bool opened = false;
    std::string error;
    double seconds = 0.0;  // the container's duration
    std::vector<ReadStream> streams;
};

// Frames are chosen by their place in decoding output, counted from 0, not by time stamp; with
// none chosen, stamps and sound are still collected.
inline ReadVideo read_video(const std::string& path, const std::set<size_t>& frames_wanted = {}) {
    ReadVideo out;
    AVFormatContext* file = nullptr;
    if (avformat_open_input(&file, path.c_str(), nullptr, nullptr) < 0) {
        out.error = "cannot open " + path;
        return out;
    }
    // Reads ahead to fill in stream parameters the header may leave out, so it comes before they
    // are copied below.
    avformat_find_stream_info(file, nullptr);
    // AV_TIME_BASE is a million units a second: 6500000 becomes 6.5, and an unknown duration 0.0.
    out.seconds = file->duration == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(file->duration) / AV_TIME_BASE;
    std::vector<AVCodecContext*> decoders;
    for (unsigned i = 0; i < file->nb_streams; ++i) {
        const AVStream* st = file->streams[i];
        ReadStream s;
        s.type = st->codecpar->codec_type;
        s.codec = avcodec_get_name(st->codecpar->codec_id);
        s.time_base = st->time_base;
        s.duration = st->duration;
        s.width = st->codecpar->width;
        s.height = st->codecpar->height;
        s.aspect = st->sample_aspect_ratio;
        s.sample_rate = st->codecpar->sample_rate;
        s.channels = st->codecpar->ch_layout.nb_channels;
        if (s.type == AVMEDIA_TYPE_VIDEO) {
            const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(st->codecpar->format));
            // FFmpeg gives null for a format it has no name for, and a std::string cannot be made
            // from null.
            s.pixel_format = name ? name : "";
        }
        out.streams.push_back(s);
        AVCodecContext* c = avcodec_alloc_context3(avcodec_find_decoder(st->codecpar->codec_id));
        avcodec_parameters_to_context(c, st->codecpar);
        // The codec parameters carry no time base, and a decoder that trims samples needs it to
        // shift the stamps.
        c->pkt_timebase = st->time_base;
        avcodec_open2(c, c->codec, nullptr);
        decoders.push_back(c);
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto take = [&](unsigned index) {
        ReadStream& s = out.streams[index];
        // One packet may give no frame or several; the loop ends when the decoder wants more input
        // or is fully drained.
        while (avcodec_receive_frame(decoders[index], frame) >= 0) {
            const int64_t pts = frame->best_effort_timestamp;
            s.end = std::max(s.end, pts + frame->pkt_duration);
            if (s.type == AVMEDIA_TYPE_VIDEO) {
                // The stamp is pushed only at the end of the loop body, so the size here is this
                // frame's own place: 0 for the first.
                const size_t place = s.pts.size();
                if (frames_wanted.count(place)) {
                    std::vector<uint8_t> rgb(static_cast<size_t>(frame->width) * frame->height * 3);
                    SwsContext* to_rgb = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                                        frame->width, frame->height, AV_PIX_FMT_RGB24,
                                                        SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
                    // Back through the colours the file says it holds (BT.709's limited range for ours).
                    const int space = frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
                    // The output is full range, with brightness 0 and contrast and saturation at
                    // 1.0, which is 1 << 16 in 16.16 fixed point.
                    sws_setColorspaceDetails(to_rgb, sws_getCoefficients(space), frame->color_range == AVCOL_RANGE_JPEG,
                                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
                    uint8_t* planes[1] = {rgb.data()};
                    // Rows are packed without padding, so pixel x, y starts at (y * width + x) *
                    // 3.
                    const int strides[1] = {frame->width * 3};
                    sws_scale(to_rgb, frame->data, frame->linesize, 0, frame->height, planes, strides);
                    sws_freeContext(to_rgb);
                    s.rgb[place] = std::move(rgb);
                }
            } else if (s.type == AVMEDIA_TYPE_AUDIO) {
                uint8_t* data = nullptr;
                const int count = frame->nb_samples;
                SwrContext* to_s16 = nullptr;
                // Layout and rate are the same on both sides; only the sample format changes,
                // planar input becoming interleaved.
                swr_alloc_set_opts2(&to_s16, &frame->ch_layout, AV_SAMPLE_FMT_S16, frame->sample_rate, &frame->ch_layout,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
                swr_init(to_s16);
                std::vector<int16_t> samples(static_cast<size_t>(count) * frame->ch_layout.nb_channels + 64);
                data = reinterpret_cast<uint8_t*>(samples.data());
                const int made = swr_convert(to_s16, &data, count + 32, const_cast<const uint8_t**>(frame->extended_data),
                                             count);
                swr_free(&to_s16);
                // The count made is per channel: 1024 in stereo keeps 2048 values, and a negative
                // error code keeps none.
                samples.resize(static_cast<size_t>(std::max(made, 0)) * frame->ch_layout.nb_channels);
                s.samples.insert(s.samples.end(), samples.begin(), samples.end());
            }
            s.pts.push_back(pts);
        }
    };
    while (av_read_frame(file, packet) >= 0) {
        const unsigned index = static_cast<unsigned>(packet->stream_index);
        avcodec_send_packet(decoders[index], packet);
        av_packet_unref(packet);
        take(index);
    }
    for (unsigned i = 0; i < decoders.size(); ++i) {
        // A null packet tells the decoder that the input has ended; without it, the last delayed
        // frames would be missing.
        avcodec_send_packet(decoders[i], nullptr);
        take(i);
        avcodec_free_context(&decoders[i]);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&file);
    out.opened = true;
    return out;
}

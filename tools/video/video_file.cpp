/*
 * Turns a run's frames and samples into calls on the video device, and takes the container's bytes
 * back through the sink callbacks into the output file. The constructor opens the device, frames
 * and samples follow, and finish ends the container before it commits the file. A failed call goes
 * through fail, which prefers the exception a sink write left behind to the device's own text.
 */
#include "tools/video/video_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <numeric>

#include "platform/sim/raster_clock.h"
#include "tools/files/bad_input.h"
#include "tools/files/module_error.h"

namespace {

// The monitor shows 320 x 200 on a 4:3 picture: a pixel is 5 wide to 6 high.
constexpr int32_t PIXEL_WIDTH = 5;
// 320 x 5 to 200 x 6 is 1600 to 1200, which is 4:3.
constexpr int32_t PIXEL_HEIGHT = 6;

}  // namespace

// The comparison is case-sensitive, so a name ending in .MKV is refused.
BrimVideoFormat video_format_of(const std::string& path) {
    if (path.ends_with(".mkv")) return BRIM_VIDEO_MKV;
    if (path.ends_with(".mp4")) return BRIM_VIDEO_MP4;
    if (path.ends_with(".webm")) return BRIM_VIDEO_WEBM;
    throw BadInput("--video", path + ": the name says the format: end it in .mkv (lossless), .mp4 or .webm");
}

uint8_t default_video_scale(BrimVideoFormat format) { return format == BRIM_VIDEO_MKV ? 1 : 4; }

VideoFile::VideoFile(OutputFile& file, uint8_t scale, int sample_rate, int channels)
    : file_(file), device_(video_device()) {
    const BrimVideoFormat format = video_format_of(file_.path());
    BrimVideoSettings s{};
    s.format = format;
    s.scale = scale != 0 ? scale : default_video_scale(format);
    s.width = sim::FRAME_WIDTH;
    s.height = sim::FRAME_HEIGHT;
    // Dots a second over dots a frame: 25,175,000 / 359,200, exactly.
    constexpr auto dots_a_second = static_cast<int64_t>(sim::RasterTiming::DOT_RATE_HZ);
    constexpr auto dots_a_frame = static_cast<int64_t>(sim::RasterTiming::DOTS_PER_FRAME);
    // The common divisor is 200, which leaves 125,875 / 1,796, about 70.09 frames a second; both
    // parts then fit the settings' 32-bit fields.
    constexpr int64_t common = std::gcd(dots_a_second, dots_a_frame);
    s.rate_num = static_cast<int32_t>(dots_a_second / common);
    s.rate_den = static_cast<int32_t>(dots_a_frame / common);
    s.aspect_num = PIXEL_WIDTH;
    s.aspect_den = PIXEL_HEIGHT;
    s.sample_rate = sample_rate;
    s.channels = channels;
    // A file that can seek gets its index and length written at its start when it is done; a pipe
    // or device gets a container that needs no going back.
    struct stat st {};
    // A failed fstat counts as not seekable.
    const bool seekable = ::fstat(file_.fd(), &st) == 0 && S_ISREG(st.st_mode);
    // The sink keeps this object's address, so the object must stay where it is while the device
    // is open; copying is deleted, which rules out moving too.
    const BrimVideoSink sink{this, write, seekable ? seek : nullptr, size};
    char error[512] = "";
    video_ = device_.open(&s, sink, error, sizeof error);
    // The header is written during open, so a write may already have failed here and left
    // write_error_ set.
    if (!video_) fail(error);
}

VideoFile::~VideoFile() {
    if (video_) device_.close(video_);
}

// Does not return. The device knows of a failed write just as a nonzero result, so the exception
// kept by write is rethrown first, with its type and message intact. Otherwise the device's text
// becomes a BadInput that names the file.
void VideoFile::fail(const char* error) {
    if (write_error_) std::rethrow_exception(write_error_);
    try {
        throw_module_error(error);
    } catch (const std::runtime_error& e) {
        throw BadInput(file_.path(), std::string("cannot be made (") + e.what() + ")");
    }
}

int VideoFile::write(void* to, const uint8_t* bytes, size_t size) {
    auto* self = static_cast<VideoFile*>(to);
    try {
        self->file_.write(std::span(bytes, size));
        return 0;
    } catch (...) {
        // Kept for fail to rethrow, as an exception must not unwind through the device's C
        // callback.
        self->write_error_ = std::current_exception();
        return 1;
    }
}

int64_t VideoFile::seek(void* to, int64_t offset, int whence) {
    return ::lseek(static_cast<VideoFile*>(to)->file_.fd(), offset, whence);
}

int64_t VideoFile::size(void* to) {
    struct stat st {};
    return ::fstat(static_cast<VideoFile*>(to)->file_.fd(), &st) == 0 ? st.st_size : -1;
}

void VideoFile::add_frame(const sim::Frame& frame) {
    // Into one buffer for the whole run: a new one each frame is a fresh mapping of the kernel's.
    rgb_.resize(static_cast<size_t>(sim::FRAME_WIDTH) * sim::FRAME_HEIGHT * 3);
    // Rows are packed without padding, as add_frame of the device takes no stride: row y starts at
    // byte y * FRAME_WIDTH * 3.
    for (int y = 0; y < sim::FRAME_HEIGHT; ++y)
        frame.rgb_row(y, std::span(rgb_).subspan(static_cast<size_t>(y) * sim::FRAME_WIDTH * 3, sim::FRAME_WIDTH * 3));
    char error[512] = "";
    if (!device_.add_frame(video_, rgb_.data(), frame.number, error, sizeof error)) fail(error);
}

void VideoFile::add_samples(std::span<const int16_t> samples) {
    char error[512] = "";
    if (!device_.add_samples(video_, samples.data(), samples.size(), error, sizeof error)) fail(error);
}

void VideoFile::finish(uint64_t end_frame) {
    char error[512] = "";
    if (!device_.finish(video_, end_frame, error, sizeof error)) fail(error);
    // Reached once the device has written the container's end; on failure fail throws and the file
    // stays uncommitted.
    file_.commit();
}

#include "tools/capture/gif_recorder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/sim/raster_clock.h"
#include "tools/capture/capture_error.h"
#include "tools/capture/one_palette.h"

namespace capture {

namespace {

constexpr int W = sim::FRAME_WIDTH;
constexpr int H = sim::FRAME_HEIGHT;
constexpr int64_t MIN_DELAY_CS = 2;       // shorter delays are not honoured by viewers
constexpr int64_t MAX_DELAY_CS = 0xFFFF;  // the delay field is 16 bits; longer stills repeat

int64_t to_cs(double seconds) { return std::llround(seconds * 100.0); }

bool same_picture(const sim::Frame& a, const sim::Frame& b) {
    return a.pixels == b.pixels && a.palette == b.palette;
}

std::string describe(int gif_error) {
    // A failed write is the system's to explain (a full disk, an I/O error).
    if ((gif_error == E_GIF_ERR_WRITE_FAILED || gif_error == E_GIF_ERR_DISK_IS_FULL ||
         gif_error == E_GIF_ERR_CLOSE_FAILED) &&
        errno != 0)
        return std::strerror(errno);
    const char* text = GifErrorString(gif_error);
    return text != nullptr ? text : "giflib error " + std::to_string(gif_error);
}

struct Rect {
    int left, top, right, bottom;  // right and bottom exclusive
};

// The pixels that differ from the image before; one pixel when nothing does, since an image
// cannot be empty.
Rect changed_area(const sim::Frame& before, const sim::Frame& now) {
    Rect r{W, H, 0, 0};
    for (int y = 0; y < H; ++y) {
        const uint8_t* a = &before.pixels[static_cast<size_t>(y) * W];
        const uint8_t* b = &now.pixels[static_cast<size_t>(y) * W];
        if (std::memcmp(a, b, W) == 0) continue;
        int first = 0;
        while (a[first] == b[first]) ++first;
        int last = W - 1;
        while (a[last] == b[last]) --last;
        r = {std::min(r.left, first), std::min(r.top, y), std::max(r.right, last + 1), y + 1};
    }
    if (r.right == 0) return {0, 0, 1, 1};
    return r;
}

// The pixels of `area` are the same in both.
bool same_area(const sim::Frame& a, const sim::Frame& b, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * W + static_cast<size_t>(area.left);
        if (std::memcmp(&a.pixels[at], &b.pixels[at], static_cast<size_t>(area.right - area.left)) != 0) return false;
    }
    return true;
}

}  // namespace

GifRecorder::GifRecorder(const std::string& path, GifLoop loop, StillScale scale) : path_(path), scale_(scale) {
    try {
        own_file_.emplace(path);
    } catch (const std::runtime_error& e) {
        throw CaptureError(e.what());
    }
    file_ = &*own_file_;
    start(loop);
}

GifRecorder::GifRecorder(OutputFile& file, GifLoop loop, StillScale scale)
    : path_(file.path()), scale_(scale), file_(&file) {
    start(loop);
}

// giflib's bytes are gathered here and go to the file in writes of OUTPUT_CHUNK or more, not in
// the 4 KB of a stdio buffer: a recording is a few hundred KB, so it is mostly one write.
int GifRecorder::put_bytes(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* self = static_cast<GifRecorder*>(gif->UserData);
    self->pending_.insert(self->pending_.end(), bytes, bytes + n);
    if (self->pending_.size() >= OUTPUT_CHUNK && !self->flush()) return 0;  // giflib: the write failed
    return n;
}

bool GifRecorder::flush() {
    // The output file's error is kept for the message: it must not pass through giflib's C frames.
    try {
        file_->write(pending_);
    } catch (const std::runtime_error& e) {
        write_error_ = e.what();
        return false;
    }
    pending_.clear();
    return true;
}

void GifRecorder::start(GifLoop loop) {
    int error = 0;
    pending_.reserve(OUTPUT_CHUNK);
    gif_ = EGifOpen(this, &GifRecorder::put_bytes, &error);
    if (gif_ == nullptr) throw CaptureError(path_ + ": cannot be written (" + describe(error) + ")");
    EGifSetGifVersion(gif_, true);  // the delays live in GIF89 extensions
    if (EGifPutScreenDesc(gif_, scale_.width(), scale_.height(), 8, 0, nullptr) == GIF_ERROR) fail(gif_->Error);
    if (loop == GifLoop::Forever) {
        // The application extension every viewer reads as "repeat": sub-block 1, count 0 = for ever.
        static const GifByteType NETSCAPE[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType REPEAT_FOREVER[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof NETSCAPE, NETSCAPE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif_, sizeof REPEAT_FOREVER, REPEAT_FOREVER) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif_) == GIF_ERROR)
            fail(gif_->Error);
    }
}

GifRecorder::~GifRecorder() {
    try {
        finish();
    } catch (const CaptureError&) {
        // A destructor cannot report it; callers who care call finish() themselves.
    }
}

void GifRecorder::add(const sim::Frame& frame, double seconds_at_display) {
    // One colour table an image: a frame shown through several palettes is made one first.
    if (!frame.one_palette()) return add(one_palette(frame), seconds_at_display);
    if (gif_ == nullptr) throw CaptureError("GIF file " + path_ + " is already finished");
    if (have_frame_ && seconds_at_display < last_seconds_)
        throw CaptureError("GIF file " + path_ + ": frame at " + std::to_string(seconds_at_display) +
                           " s comes after one at " + std::to_string(last_seconds_) + " s");
    if (have_frame_ && seconds_at_display > last_seconds_) last_interval_ = seconds_at_display - last_seconds_;
    last_seconds_ = seconds_at_display;
    have_frame_ = true;

    const int64_t t = to_cs(seconds_at_display);
    if (!shown_) {
        shown_ = copy_of(frame);
        shown_start_cs_ = t;
        return;
    }
    // The frame that was waiting was still on screen when the next grid slot began: it gets it.
    if (waiting_ && t > shown_start_cs_ + MIN_DELAY_CS) show(waiting_, shown_start_cs_ + MIN_DELAY_CS);
    if (t < shown_start_cs_ + MIN_DELAY_CS) {
        if (waiting_) spare_ = std::move(waiting_);
        // Waiting, a frame the same as the one on screen would change nothing when its turn came.
        if (!same_picture(*shown_, frame)) waiting_ = copy_of(frame);
        return;
    }
    if (waiting_) spare_ = std::move(waiting_);
    if (same_picture(*shown_, frame)) return;  // no copy for a frame that changes nothing
    FramePtr now = copy_of(frame);
    show(now, t);
    if (now) spare_ = std::move(now);
}

bool GifRecorder::needs(double seconds, double next_seconds) {
    if (!shown_ || skipped_last_) {
        skipped_last_ = false;
        return true;
    }
    // Where the shown frame will start once add() has given a waiting frame its slot.
    const int64_t t = to_cs(seconds);
    int64_t start = shown_start_cs_;
    if (waiting_ && t > start + MIN_DELAY_CS && !same_picture(*shown_, *waiting_)) start += MIN_DELAY_CS;
    // It would wait, and the next frame comes before its slot does.
    skipped_last_ = t < start + MIN_DELAY_CS && to_cs(next_seconds) <= start + MIN_DELAY_CS;
    return !skipped_last_;
}

GifRecorder::FramePtr GifRecorder::copy_of(const sim::Frame& frame) {
    FramePtr f = spare_ ? std::move(spare_) : std::make_unique<sim::Frame>();
    *f = frame;
    return f;
}

void GifRecorder::finish() {
    const double interval = last_interval_ > 0.0 ? last_interval_ : 1.0 / sim::RasterTiming::FRAME_RATE_HZ;
    finish(last_seconds_ + interval);
}

void GifRecorder::finish(double end_seconds) {
    if (gif_ == nullptr) return;
    if (shown_) {
        const int64_t end = to_cs(end_seconds);
        if (waiting_ && end > shown_start_cs_ + MIN_DELAY_CS) show(waiting_, shown_start_cs_ + MIN_DELAY_CS);
        waiting_.reset();
        // The last image may be short: a viewer that stretches it stops on it anyway, and the
        // total stays the run's length.
        write_image(shown_, std::max<int64_t>(1, end - shown_start_cs_));
        shown_.reset();
    }
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) throw CaptureError(failure(error));
    if (!flush()) throw CaptureError(write_error_);
    if (!own_file_) return;
    try {
        own_file_->commit();
    } catch (const std::runtime_error& e) {
        throw CaptureError(e.what());
    }
}

// The shown frame ends where `frame` begins; `frame` becomes the shown one, and what it held is
// left free.
void GifRecorder::show(FramePtr& frame, int64_t at_cs) {
    if (same_picture(*shown_, *frame)) return;
    write_image(shown_, at_cs - shown_start_cs_);
    std::swap(shown_, frame);
    shown_start_cs_ = at_cs;
}

// Writes `frame` and keeps it as the base of the next image; `frame` is left with what was free.
void GifRecorder::write_image(FramePtr& frame, int64_t delay_cs) {
    for (; delay_cs > MAX_DELAY_CS; delay_cs -= MAX_DELAY_CS) {
        write_one(*frame, static_cast<unsigned>(MAX_DELAY_CS));
        if (!written_) written_ = std::make_unique<sim::Frame>();
        *written_ = *frame;
    }
    write_one(*frame, static_cast<unsigned>(delay_cs));
    FramePtr old = std::move(written_);
    written_ = std::move(frame);
    frame = std::move(old);
}

void GifRecorder::write_one(const sim::Frame& frame, unsigned delay_cs) {
    // Pixels outside the image keep what the image before left (no disposal); that is only right
    // while the palette stays, so a palette change writes the whole screen.
    const Rect r = written_ && written_->palette == frame.palette ? changed_area(*written_, frame) : Rect{0, 0, W, H};

    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = static_cast<int>(delay_cs);
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR)
        fail(gif_->Error);

    std::array<GifColorType, 256> colors;
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = {frame.palette[i * 3], frame.palette[i * 3 + 1], frame.palette[i * 3 + 2]};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(GifMakeMapObject(256, colors.data()),
                                                                    GifFreeMapObject);
    if (!map) throw std::bad_alloc();
    const int width = r.right - r.left;
    const int across = scale_.width() / W;  // pixels of the picture a pixel of the screen is wide
    const int top = scale_.first_row(r.top);
    if (EGifPutImageDesc(gif_, r.left * across, top, width * across, scale_.first_row(r.bottom) - top, false, map.get()) ==
        GIF_ERROR)
        fail(gif_->Error);

    // Our own coder, which gives the bytes giflib's would; giflib writes them as they come. A
    // fade step changes the palette alone: the same pixels in the same rectangle as the image
    // before give the same code, which is kept rather than made again.
    const std::array<int, 4> rect{r.left, r.top, r.right, r.bottom};
    if (!coded_ || rect != coded_rect_ || !same_area(*written_, frame, r)) {
        lzw_.begin();
        for (int y = r.top; y < r.bottom; ++y) {
            const auto row = std::span<const uint8_t>(frame.pixels).subspan(static_cast<size_t>(y) * W + static_cast<size_t>(r.left),
                                                                            static_cast<size_t>(width));
            if (scale_.as_is()) {
                lzw_.add(row);
                continue;
            }
            scale_.widen(row, 1, wide_);
            for (int k = scale_.first_row(y); k < scale_.first_row(y + 1); ++k) lzw_.add(wide_);
        }
        lzw_.end();
        coded_ = true;
        coded_rect_ = rect;
    }
    const std::vector<uint8_t>& data = lzw_.data();
    for (size_t at = 0; data[at] != 0; at += data[at] + 1u)
        if ((at == 0 ? EGifPutCode(gif_, 8, &data[at]) : EGifPutCodeNext(gif_, &data[at])) == GIF_ERROR)
            fail(gif_->Error);
    if (EGifPutCodeNext(gif_, nullptr) == GIF_ERROR) fail(gif_->Error);

    ++images_written_;
}

// What went wrong: the output file's own words when a write failed, else giflib's.
std::string GifRecorder::failure(int gif_error) const {
    return write_error_.empty() ? path_ + ": cannot be written (" + describe(gif_error) + ")" : write_error_;
}

void GifRecorder::fail(int error_code) {
    const std::string message = failure(error_code);
    int ignored = 0;
    EGifCloseFile(gif_, &ignored);
    gif_ = nullptr;
    shown_.reset();
    waiting_.reset();
    throw CaptureError(message);
}

}  // namespace capture

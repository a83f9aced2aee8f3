// A run as an animated GIF: one image per shown frame, but at most 50 images a second, with
// delays that add up to the run's real time.
//
// Most viewers turn a delay under 2 centiseconds into 10, so a 70 Hz run cannot be shown frame by
// frame. The recorder lays the images on a grid of whole centiseconds, at least 2 apart; each image
// shows the frame that was on screen at its start, and frames that came and went in between are
// skipped. Identical consecutive frames become one longer image. Only the last image may be
// shorter than 2 cs. The file loops (the NETSCAPE2.0 extension), as viewers and browsers expect of
// an animation, unless it is asked to play once and stop on its last image. Every image carries its own
// colour map because fades change the palette from frame to frame; an image whose palette is that of
// the image before it covers only the rectangle of pixels that changed.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/frame.h"
#include "tools/capture/gif_lzw.h"
#include "tools/capture/still_scale.h"
#include "tools/files/output_file.h"

struct GifFileType;

namespace capture {

enum class GifLoop { Forever, Once };

class GifRecorder {
public:
    // Creates the file as an OutputFile of its own, put in place by finish(); throws CaptureError
    // if it cannot. The images at `scale` (still_scale.h).
    explicit GifRecorder(const std::string& path, GifLoop loop = GifLoop::Forever, StillScale scale = {});
    // Writes into `file`, which the caller commits once finish() has returned.
    explicit GifRecorder(OutputFile& file, GifLoop loop = GifLoop::Forever, StillScale scale = {});
    // Finishes quietly if finish() was not called.
    ~GifRecorder();
    GifRecorder(const GifRecorder&) = delete;
    GifRecorder& operator=(const GifRecorder&) = delete;

    // A frame that appeared on screen at the given time of the run; times must not go back.
    void add(const sim::Frame& frame, double seconds_at_display);
    // Whether a frame about to appear at `seconds`, with the next one due at `next_seconds`, can
    // be in the file: a frame that would only wait for a grid slot that the next one takes never
    // is, so a caller need not make it. Skipping such a frame (not adding it) leaves the file as
    // it would be; never two in a row, which keeps that true for any times.
    bool needs(double seconds, double next_seconds);
    // Ends the recording; the last frame stays on screen until end_seconds, or for as long as the
    // frame before it did.
    void finish();
    void finish(double end_seconds);

    int images_written() const { return images_written_; }

private:
    using FramePtr = std::unique_ptr<sim::Frame>;

    void show(FramePtr& frame, int64_t at_cs);
    void write_image(FramePtr& frame, int64_t delay_cs);
    void write_one(const sim::Frame& frame, unsigned delay_cs);
    // A copy of `frame` in a buffer of our own, reusing one that is free.
    FramePtr copy_of(const sim::Frame& frame);
    void start(GifLoop loop);
    std::string failure(int gif_error) const;
    [[noreturn]] void fail(int error_code);
    // giflib's output function, and the writes of what it gave.
    static int put_bytes(GifFileType* gif, const unsigned char* bytes, int n);
    bool flush();  // false with write_error_ set if a write failed

    static constexpr size_t OUTPUT_CHUNK = size_t{1} << 20;

    // Frames move between these by pointer: a copy of one costs as much as coding a small image.
    std::string path_;
    StillScale scale_;
    std::vector<uint8_t> wide_;              // a row of an image at its scale
    std::optional<OutputFile> own_file_;     // with the path constructor
    OutputFile* file_ = nullptr;             // own_file_ or the caller's
    std::string write_error_;                // the output file's message of a failed write
    GifFileType* gif_ = nullptr;
    std::vector<uint8_t> pending_;           // giflib's bytes not yet written
    FramePtr shown_;                         // on screen, its length not known yet
    int64_t shown_start_cs_ = 0;
    bool skipped_last_ = false;              // needs() said no to the frame before
    FramePtr waiting_;                       // came too soon after shown_; shows if nothing newer does
    FramePtr written_;                       // the last image in the file, the base of the next
    FramePtr spare_;
    GifLzw lzw_;                             // holds the code of the last image written
    bool coded_ = false;
    std::array<int, 4> coded_rect_{};        // that image's left, top, right, bottom
    double last_seconds_ = 0.0;
    double last_interval_ = 0.0;
    bool have_frame_ = false;
    int images_written_ = 0;
};

}  // namespace capture

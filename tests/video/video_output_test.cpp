// The video as an output of brim: refused before the run when it cannot be written or its name
// says no format, never left half-written, and FFmpeg loaded only for a run that writes one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/spawned_brim.h"
#include "tests/video/scene_files.h"
#include "tests/video/video_checks.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Refused {
    const char* name;
    std::string args;
    std::string error;
};

class RefusedVideo : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedVideo, IsStatus2BeforeTheRun) {
    const auto r = run_brim("run animscene " + GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: " + GetParam().error + "\n") << "one line and no summary: nothing ran";
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedVideo,
    ::testing::Values(
        Refused{"NoFolder", "--video /nonexistent/x.mkv", "/nonexistent/x.mkv: cannot be written (no folder /nonexistent)"},
        Refused{"AFolder", "--video /tmp", "--video: /tmp: the name says the format: end it in .mkv (lossless), .mp4 or .webm"},
        Refused{"OtherFormat", "--video x.avi", "--video: x.avi: the name says the format: end it in .mkv (lossless), .mp4 or .webm"},
        Refused{"ScaleTooLarge", "--video x.mkv --video-scale 7", "--video-scale: 7 is out of range (1 to 6)"},
        Refused{"ScaleNone", "--video x.mkv --video-scale 0", "--video-scale: 0 is out of range (1 to 6)"},
        Refused{"ScaleWithoutVideo", "--video-scale 2", "--video-scale: goes with --video FILE"},
        Refused{"SameAsWav", "--video /tmp/same.mkv --wav /tmp/same.mkv", "/tmp/same.mkv: given to both --wav and --video"}),
    [](const ::testing::TestParamInfo<Refused>& p) { return std::string(p.param.name); });

// A full disk takes the open and refuses every write: the video's bytes go through brim's own
// writes, which say so.
TEST(VideoOutput, AWriteThatFailsIsStatus2NamingTheFile) {
    for (const char* name : {"full.mkv", "full.webm"}) {
        ScratchDir dir;
        fs::create_symlink("/dev/full", dir / name);
        const auto r = run_brim("run animscene --video " + (dir / name).string());
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
                  "brim: " + (dir / name).string() + ": cannot be written (No space left on device)\n")
            << r.err;
    }
}

// A pipe cannot go back to fill in the index: the MP4 then comes in fragments, each frame still at
// its time.
TEST(VideoOutput, AnMp4IntoAPipeComesInFragments) {
    ScratchDir dir;
    const fs::path pipe = dir / "pipe.mp4";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The reading end open before brim starts (brim refuses a FIFO that nothing reads), and a
    // writing end of the test's own held until brim has ended, so that the reader sees no end
    // before brim opens the FIFO.
    const int read_end = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(read_end, 0);
    const int held = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ::fcntl(read_end, F_SETFL, ::fcntl(read_end, F_GETFL) & ~O_NONBLOCK);
    std::thread reader([&] {
        std::ofstream got(dir / "got.mp4", std::ios::binary);
        char buffer[65536];
        for (ssize_t n; (n = ::read(read_end, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            got.write(buffer, n);
        }
    });
    const auto r = run_brim("run animscene --max-frames 30 --video-scale 1 --video " + pipe.string());
    ::close(held);
    reader.join();
    ::close(read_end);
    EXPECT_EQ(r.status, 3) << r.err;
    const ReadVideo v = read_video((dir / "got.mp4").string());
    ASSERT_TRUE(v.opened) << v.error;
    ASSERT_EQ(v.streams.size(), 2u);
    const ReadStream& picture = v.streams[0];
    EXPECT_GE(picture.pts.size(), 30u);
    const ReadStream& sound = v.streams[1];
    EXPECT_NEAR(static_cast<double>(sound.samples.size()) / sound.sample_rate,
                static_cast<double>(picture.pts.size() * RATE_DEN) / RATE_NUM, 2.0 * RATE_DEN / RATE_NUM)
        << "the sound as long as the pictures";
    ASSERT_FALSE(sound.pts.empty());
    EXPECT_LE(av_rescale_q(sound.pts[0], sound.time_base, {1, 44100}), 0) << "the sound from time zero";
    EXPECT_TRUE(every_frame_at_its_time(picture, picture.pts.size()));
}

// The temporary file the video is being written to, once it holds more than its header.
bool under_way(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(".run.", 0) == 0 && e.file_size() > 100000) return true;
    return false;
}

class StoppedVideo : public ::testing::TestWithParam<int> {};

// Esc held to a frame far ahead: a run of many minutes, stopped while its video grows. The video
// is finished with the frames so far, over the old file, and says which frames it holds.
TEST_P(StoppedVideo, IsFinishedWithTheFramesSoFar) {
    for (const char* name : {"run.mkv", "run.mp4", "run.webm"}) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        std::ofstream(dir / name) << "OLD";
        std::ofstream(dir / "in.txt") << "0 key esc down\n9000000 key esc up\n";
        const pid_t pid = start_brim({"run", "animscene", "--input", (dir / "in.txt").string(), "--video",
                                      (dir / name).string()},
                                     (dir / "err").string());
        ASSERT_GT(pid, 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!under_way(dir.path) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(under_way(dir.path)) << "the video is written as the run goes";
        kill(pid, GetParam());
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), GetParam());
        const std::string err = read_text(dir / "err");
        const std::string said = "brim: stopped at frame ";
        const size_t at = err.find(said);
        ASSERT_NE(at, std::string::npos) << err;
        const long n = std::stol(err.substr(at + said.size()));
        EXPECT_NE(err.find("; the recording holds frames 0 to " + std::to_string(n - 1) + "\n"), std::string::npos) << err;
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"err", "in.txt", name}));
        const ReadVideo v = read_video((dir / name).string());
        ASSERT_TRUE(v.opened) << v.error;
        const ReadStream* picture = stream_of(v, AVMEDIA_TYPE_VIDEO);
        const ReadStream* sound = stream_of(v, AVMEDIA_TYPE_AUDIO);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(picture->pts.size(), static_cast<size_t>(n)) << "frames 0 to n - 1";
        EXPECT_TRUE(every_frame_at_its_time(*picture, picture->pts.size()));
        const double heard = static_cast<double>(sound->samples.size()) / sound->sample_rate / sound->channels;
        EXPECT_NEAR(heard, static_cast<double>(n) / 70.086, 0.1) << "the sound as long as the pictures";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedVideo, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == SIGINT ? "Int" : "Term"; });

// The dynamic loader says which libraries it opens: FFmpeg's only for --video.
TEST(VideoModule, OnlyARunWithAVideoLoadsFFmpeg) {
    ScratchDir dir;
    const auto wav = run_brim("run animscene --max-frames 10 --wav " + (dir / "a.wav").string(),
                              std::string(DUMMY_DISPLAY) + " LD_DEBUG=files");
    EXPECT_EQ(wav.status, 3);
    EXPECT_NE(wav.err.find("brim-music.so"), std::string::npos) << "the loader's report is read";
    EXPECT_EQ(wav.err.find("libavcodec"), std::string::npos);
    EXPECT_EQ(wav.err.find("brim-video.so"), std::string::npos);
    const auto video = run_brim("run animscene --max-frames 10 --video " + (dir / "a.mkv").string(),
                                std::string(DUMMY_DISPLAY) + " LD_DEBUG=files");
    EXPECT_EQ(video.status, 3);
    EXPECT_NE(video.err.find("brim-video.so"), std::string::npos);
    EXPECT_NE(video.err.find("libavcodec"), std::string::npos);
}

TEST(VideoModule, WithoutTheModuleAVideoIsBadInputBeforeTheRun) {
    ScratchDir dir;
    const fs::path brim = dir / "libexec/brim/brim";
    fs::create_directories(brim.parent_path());
    fs::copy_file(fs::path(BRIM_BUILD_DIR) / "brim", brim);
    const auto r = run_command(DUMMY_DISPLAY, brim.string(), "run animscene --no-host --video " + (dir / "a.mkv").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "brim: --video: brim-video.so is not installed (not in " +
                         (dir / "libexec/brim/brim-video.so").string() + " nor " + (dir / "lib/brim/brim-video.so").string() +
                         ")\n");
    EXPECT_FALSE(fs::exists(dir / "a.mkv"));
}

// The window's video is what it showed and played, in machine time: the scene's frames and the
// music that the WAV of a run without a window holds.
TEST(WindowVideo, HoldsWhatTheWindowShowedAndPlayed) {
    ScratchDir dir;
    const auto windowed = run_brim("run animscene --window --video " + (dir / "w.mkv").string());
    ASSERT_EQ(windowed.status, 0) << windowed.err;
    const auto headless = run_brim("run animscene --wav " + (dir / "h.wav").string() + " --png 300=" +
                                   (dir / "300.png").string());
    ASSERT_EQ(headless.status, 0) << headless.err;
    const ReadVideo v = read_video((dir / "w.mkv").string(), {300});
    ASSERT_TRUE(v.opened) << v.error;
    ASSERT_EQ(v.streams.size(), 2u);
    EXPECT_TRUE(every_frame_at_its_time(v.streams[0], SCENE_FRAMES));
    const RgbImage png = read_png((dir / "300.png").string());
    EXPECT_TRUE(v.streams[0].rgb.count(300) && v.streams[0].rgb.at(300) == png.rgb) << "frame 300";
    // The window plays the music up to the last frame it showed; the WAV goes on to the run's end.
    const std::vector<int16_t> wav = wav_samples(read_text(dir / "h.wav"));
    const std::vector<int16_t>& played = v.streams[1].samples;
    ASSERT_LE(played.size(), wav.size());
    EXPECT_LT(wav.size() - played.size(), 44100u * RATE_DEN / RATE_NUM) << "less than a frame's samples";
    EXPECT_TRUE(std::equal(played.begin(), played.end(), wav.begin())) << "the WAV's samples";
}

}  // namespace

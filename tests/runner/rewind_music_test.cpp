// The music of a run taken back by a front end: after a seek, each frame's samples are the ones
// the straight run rendered for that frame, as the window renders them at each frame shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "tools/linked_programs.h"
#include "tools/runner/program_runner.h"

namespace {

struct Heard {
    std::map<uint64_t, std::vector<int16_t>> last;  // the samples rendered when each frame was last shown
    std::vector<uint64_t> went_to;
};

class ListeningFront final : public RunFrontEnd {
public:
    ListeningFront(const FrontEndSetup& setup, std::vector<std::pair<uint64_t, uint64_t>> seeks, Heard& heard)
        : machine_(setup.machine), music_(setup.music), rewind_(setup.rewind), seeks_(std::move(seeks)), heard_(heard) {}
    void frame_shown(const sim::Frame& frame) override {
        std::vector<int16_t> samples;
        music_->render_until(machine_.clock.seconds(), samples);
        heard_.last[frame.number] = std::move(samples);
        if (next_ < seeks_.size() && seeks_[next_].first == frame.number && rewind_) {
            EXPECT_TRUE(rewind_->seek(seeks_[next_].second));
            ++next_;
        }
    }
    void retrace(uint64_t) override {}
    void went_to(uint64_t frame) override { heard_.went_to.push_back(frame); }

private:
    sim::Machine& machine_;
    HostMusic* music_;
    RunRewind* rewind_;
    std::vector<std::pair<uint64_t, uint64_t>> seeks_;
    Heard& heard_;
    size_t next_ = 0;
};

Heard run_scene(std::vector<std::pair<uint64_t, uint64_t>> seeks, uint64_t frames) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    RunOptions o;
    o.program = "animscene";
    o.window = true;
    o.max_frames = frames;
    Heard heard;
    const FrontEndOpener open = [&seeks, &heard](const FrontEndSetup& setup) {
        return std::make_unique<ListeningFront>(setup, seeks, heard);
    };
    run_program(o, linked_program("animscene"), open, linked_program_statics("animscene"));
    return heard;
}

TEST(RewindMusic, EveryFrameAfterASeekSoundsAsInTheStraightRun) {
    // The scene ends by itself a little before frame 490.
    const Heard straight = run_scene({}, 480);
    // Back far, back by one frame, and back a little from the branch played on.
    const Heard rewound = run_scene({{400, 150}, {300, 299}, {320, 310}}, 480);
    EXPECT_EQ(rewound.went_to, (std::vector<uint64_t>{150, 299, 310}));
    bool sound = false;
    for (const auto& [frame, samples] : rewound.last) {
        ASSERT_TRUE(straight.last.count(frame)) << frame;
        // The frames a seek ran over are not heard: the frame it reached brings at most the end of
        // that frame's own samples. Those after it bring the frame's own.
        if (frame == 150 || frame == 299 || frame == 310) {
            const std::vector<int16_t>& whole = straight.last.at(frame);
            ASSERT_LE(samples.size(), whole.size()) << "frame " << frame;
            EXPECT_TRUE(std::equal(samples.begin(), samples.end(), whole.end() - static_cast<std::ptrdiff_t>(samples.size())))
                << "frame " << frame;
            continue;
        }
        EXPECT_TRUE(samples == straight.last.at(frame)) << "frame " << frame;
        for (const int16_t s : samples) sound |= s != 0;
    }
    EXPECT_TRUE(sound) << "silence after the seeks would prove nothing";
}

}  // namespace

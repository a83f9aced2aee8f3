#include "tests/music/state_bytes.h"
#include "tools/runner/host_music.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "art/animscene/sample_tune.h"
#include "host/music/imf_stream.h"
#include "host/music/music_player.h"
#include "platform/sim/state_io.h"

namespace {

const std::vector<uint8_t> TUNE = brim::art::animscene::sample_tune_block(3589);
constexpr double FRAME = 1.0 / 70.086;


// Frame after frame from rendered_until() to `seconds`, as a front end renders at each retrace.
std::vector<int16_t> frames_until(HostMusic& m, double seconds) {
    std::vector<int16_t> out;
    for (double t = m.rendered_until() + FRAME; t < seconds; t += FRAME) m.render_until(t, out);
    m.render_until(seconds, out);
    return out;
}

TEST(HostMusic, RendersFromTheTimeItRenderedTo) {
    HostMusic m(true);
    ASSERT_TRUE(m.load(TUNE));
    m.play();
    std::vector<int16_t> got;
    m.render_until(0.5, got);
    EXPECT_EQ(m.rendered_until(), 0.5);
    m.render_until(1.25, got);
    EXPECT_EQ(m.rendered_until(), 1.25);
    // A time it has rendered past adds nothing and keeps the time.
    m.render_until(1.0, got);
    EXPECT_EQ(m.rendered_until(), 1.25);

    brim::music::MusicPlayer p;
    ASSERT_TRUE(p.load(TUNE));
    p.start();
    std::vector<int16_t> expected;
    p.render(0.5, expected);
    p.render(0.75, expected);
    EXPECT_TRUE(got == expected);
}

// Skipped samples are played, not heard: the music after them is the straight run's.
TEST(HostMusic, SkipsWithoutTheListenerAndPlaysOnAsAStraightRun) {
    HostMusic straight(true), skipping(true);
    for (HostMusic* m : {&straight, &skipping}) {
        ASSERT_TRUE(m->load(TUNE));
        m->play();
    }
    size_t heard = 0;
    skipping.listen([&](std::span<const int16_t> s) { heard += s.size(); });
    const std::vector<int16_t> first = frames_until(straight, 2.0);
    for (double t = FRAME; t < 2.0; t += FRAME) skipping.skip_until(t);
    skipping.skip_until(2.0);
    EXPECT_EQ(heard, 0u);
    EXPECT_EQ(skipping.rendered_until(), 2.0);
    const std::vector<int16_t> after = frames_until(skipping, 3.0);
    EXPECT_EQ(heard, after.size());
    EXPECT_TRUE(after == frames_until(straight, 3.0));
}

TEST(HostMusic, PlaysOnAfterARestoreAsAfterTheSave) {
    HostMusic m(true);
    ASSERT_TRUE(m.load(TUNE));
    m.play();
    (void)frames_until(m, 1.7);
    const std::vector<uint8_t> state = saved(m);
    const std::vector<int16_t> straight = frames_until(m, 3.0);
    m.stop();
    (void)frames_until(m, 3.5);
    restore(m, state);
    EXPECT_EQ(m.rendered_until(), 1.7);
    EXPECT_TRUE(frames_until(m, 3.0) == straight);
}

// A state from before the player was made makes it fresh again: no registers, the time back, and
// from there the music of a player made then.
TEST(HostMusic, ARestoreToBeforeThePlayerWasMadeMakesItFresh) {
    HostMusic m(true);
    EXPECT_FALSE(m.opl_registers());
    const std::vector<uint8_t> state = saved(m);
    ASSERT_TRUE(m.load(TUNE));
    m.play();
    (void)frames_until(m, 1.0);
    ASSERT_TRUE(m.opl_registers());
    restore(m, state);
    EXPECT_FALSE(m.opl_registers());
    EXPECT_EQ(m.rendered_until(), 0.0);
    EXPECT_EQ(saved(m), state);
    // Started again at 0.4 s: as a run that first asked for music then. Until then the fresh
    // player is silent, the piece it played before the restore gone.
    for (const int16_t v : frames_until(m, 0.4)) ASSERT_EQ(v, 0);
    m.play();  // no piece: the fresh player has none
    ASSERT_TRUE(m.load(TUNE));
    m.play();
    const std::vector<int16_t> got = frames_until(m, 1.4);

    HostMusic fresh(true);
    (void)frames_until(fresh, 0.4);
    ASSERT_TRUE(fresh.load(TUNE));
    fresh.play();
    EXPECT_TRUE(got == frames_until(fresh, 1.4));
}

// A state saved once the player was made goes back into that player even after a restore to
// before it was made.
TEST(HostMusic, AMadeStateLoadsAfterARestoreToNotMade) {
    HostMusic m(true);
    const std::vector<uint8_t> before = saved(m);
    ASSERT_TRUE(m.load(TUNE));
    m.play();
    (void)frames_until(m, 0.8);
    const std::vector<uint8_t> playing = saved(m);
    const std::vector<int16_t> straight = frames_until(m, 1.5);
    restore(m, before);
    restore(m, playing);
    EXPECT_TRUE(m.opl_registers());
    EXPECT_TRUE(frames_until(m, 1.5) == straight);
}

// Another music's player state is refused and nothing changes here.
TEST(HostMusic, AnotherMusicsStateIsRefusedAndChangesNothing) {
    HostMusic one(true), two(true);
    for (HostMusic* m : {&one, &two}) {
        ASSERT_TRUE(m->load(TUNE));
        m->play();
    }
    (void)frames_until(one, 2.0);
    (void)frames_until(two, 0.5);
    const std::vector<uint8_t> state = saved(one);
    const std::vector<uint8_t> own = saved(two);
    sim::StateReader r(state);
    EXPECT_THROW(two.visit_state(r), std::runtime_error);
    EXPECT_EQ(two.rendered_until(), 0.5);
    EXPECT_EQ(saved(two), own);
}

// A player state cut short fails after its piece was loaded back: the player goes back to how it
// stood, the other piece and its place.
TEST(HostMusic, ABrokenPlayerStateLeavesThePlayerAsItStood) {
    HostMusic m(true);
    ASSERT_TRUE(m.load(TUNE));
    m.play();
    (void)frames_until(m, 0.6);
    std::vector<uint8_t> state = saved(m);
    brim::music::ImfStream other;
    other.write(0, 0xA0, 0x41);
    other.write(0, 0xB0, 0x2A);
    ASSERT_TRUE(m.load(other.block(300, 64)));
    m.play();
    (void)frames_until(m, 1.0);
    const std::vector<uint8_t> own = saved(m);
    // The made flag, the time, then the player's bytes with their length first.
    constexpr size_t LENGTH_AT = 1 + sizeof(double);
    uint64_t length = 0;
    std::memcpy(&length, state.data() + LENGTH_AT, sizeof length);
    --length;
    std::memcpy(state.data() + LENGTH_AT, &length, sizeof length);
    state.pop_back();
    sim::StateReader r(state);
    EXPECT_THROW(m.visit_state(r), std::runtime_error);
    EXPECT_EQ(saved(m), own);
}

// A state whose player part another music never made is refused.
TEST(HostMusic, AMadeStateIsRefusedByAMusicThatNeverMadeOne) {
    HostMusic one(true), never(true);
    ASSERT_TRUE(one.load(TUNE));
    const std::vector<uint8_t> state = saved(one);
    sim::StateReader r(state);
    EXPECT_THROW(never.visit_state(r), std::runtime_error);
    EXPECT_FALSE(never.opl_registers());
}

// Nobody hears it: the player is never made, and its state says so.
TEST(HostMusic, UnheardMusicSavesNoPlayer) {
    HostMusic m(false);
    EXPECT_TRUE(m.load(TUNE));
    m.play();
    EXPECT_FALSE(m.opl_registers());
    HostMusic untouched(false);
    EXPECT_EQ(saved(m), saved(untouched));
}

}  // namespace

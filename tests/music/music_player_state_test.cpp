#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/music/state_bytes.h"
#include "art/animscene/sample_tune.h"
#include "host/music/imf_stream.h"
#include "host/music/music_player.h"
#include "host/music/nuked_opl.h"
#include "host/music/opl_register_shadow.h"
#include "platform/sim/state_io.h"

namespace brim::music {
namespace {

const std::vector<uint8_t> TUNE = art::animscene::sample_tune_block(3589);

// A second piece, unlike the tune: one voice holding a low note, then a high one.
std::vector<uint8_t> other_piece() {
    ImfStream s;
    const uint8_t voice[][2] = {{0x20, 0x02}, {0x40, 0x08}, {0x60, 0xF2}, {0x80, 0x54}, {0x23, 0x01},
                                {0x43, 0x00}, {0x63, 0xF2}, {0x83, 0x54}, {0xC0, 0x0E}};
    for (const auto& w : voice) s.write(0, w[0], w[1]);
    s.write(0, 0xA0, 0x41);
    s.write(0, 0xB0, 0x2A);
    s.write(300, 0xB0, 0x0A);
    s.write(310, 0xA0, 0x81);
    s.write(310, 0xB0, 0x36);
    return s.block(700, 400);
}
const std::vector<uint8_t> OTHER = other_piece();


using Steps = std::function<std::vector<int16_t>(MusicPlayer&)>;

// Renders in the odd slices a host's frames give, so a fraction of a sample is always owed.
std::vector<int16_t> frames(MusicPlayer& p, double seconds, std::vector<int16_t> out = {}) {
    for (double t = 0.0; t < seconds; t += 1.0 / 70.086) p.render(1.0 / 70.086, out);
    return out;
}

struct SavePoint {
    const char* name;
    Steps before;  // what the player went through up to the save
    Steps after;   // what it goes through after the save, once straight and once after the restore
};

void PrintTo(const SavePoint& c, std::ostream* os) { *os << c.name; }

class MusicPlayerState : public ::testing::TestWithParam<SavePoint> {};

// Whatever the player went through after a save, its restore plays on with the samples it gave
// after the save.
TEST_P(MusicPlayerState, PlaysOnAfterARestoreAsAfterTheSave) {
    const SavePoint& c = GetParam();
    MusicPlayer p;
    c.before(p);
    const std::vector<uint8_t> state = saved(p);
    const std::vector<int16_t> straight = c.after(p);
    restore(p, state);
    EXPECT_EQ(saved(p), state) << "the restored player saves the same state";
    const std::vector<int16_t> again = c.after(p);
    ASSERT_EQ(again.size(), straight.size());
    EXPECT_TRUE(again == straight);
    bool sound = false;
    for (const int16_t s : straight) sound |= s != 0;
    EXPECT_TRUE(sound) << "silence after the save would prove nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Points, MusicPlayerState,
    ::testing::Values(
        // Without a restore the first start() would play the piece the first pass loaded.
        SavePoint{"BeforeAPiece", [](MusicPlayer&) { return std::vector<int16_t>{}; },
                  [](MusicPlayer& p) {
                      p.start();
                      auto out = frames(p, 0.3);
                      p.load(TUNE);
                      p.start();
                      return frames(p, 1.5, out);
                  }},
        SavePoint{"MidPiece",
                  [](MusicPlayer& p) {
                      p.load(TUNE);
                      p.start();
                      return frames(p, 3.7);
                  },
                  [](MusicPlayer& p) {
                      auto out = frames(p, 2.0);
                      p.stop();
                      return frames(p, 0.2, out);
                  }},
        // The tune's pass is 9.6 seconds: the save is in its second pass.
        SavePoint{"InTheSecondPass",
                  [](MusicPlayer& p) {
                      p.load(TUNE);
                      p.start();
                      return frames(p, 11.3);
                  },
                  [](MusicPlayer& p) { return frames(p, 1.0); }},
        SavePoint{"AfterStop",
                  [](MusicPlayer& p) {
                      p.load(TUNE);
                      p.start();
                      auto out = frames(p, 2.1);
                      p.stop();
                      return frames(p, 0.4, out);
                  },
                  [](MusicPlayer& p) {
                      auto out = frames(p, 0.5);
                      p.start();
                      return frames(p, 1.0, out);
                  }},
        SavePoint{"AfterASecondPiece",
                  [](MusicPlayer& p) {
                      p.load(TUNE);
                      p.start();
                      auto out = frames(p, 1.0);
                      p.load(OTHER);
                      p.start();
                      return frames(p, 0.8, out);
                  },
                  [](MusicPlayer& p) {
                      auto out = frames(p, 1.5);
                      p.load(TUNE);
                      p.start();
                      return frames(p, 0.5, out);
                  }},
        // The restore finds another piece loaded and loads the saved one back.
        SavePoint{"MidPieceThenAnother",
                  [](MusicPlayer& p) {
                      p.load(TUNE);
                      p.start();
                      return frames(p, 2.5);
                  },
                  [](MusicPlayer& p) {
                      auto out = frames(p, 0.5);
                      p.load(OTHER);
                      p.start();
                      return frames(p, 1.0, out);
                  }},
        // The restore finds the piece refused and none loaded.
        SavePoint{"MidPieceThenARefusedOne",
                  [](MusicPlayer& p) {
                      p.load(TUNE);
                      p.start();
                      return frames(p, 1.2);
                  },
                  [](MusicPlayer& p) {
                      auto out = frames(p, 0.5);
                      EXPECT_FALSE(p.load(std::vector<uint8_t>{0x04}));
                      return frames(p, 0.2, out);
                  }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Saved at every update of a whole pass and a bit: the place in the piece is never past its end.
TEST(MusicPlayerState, SavesAndRestoresAtEveryPlaceOfAPass) {
    MusicPlayer p;
    ASSERT_TRUE(p.load(OTHER));
    p.start();
    std::vector<int16_t> out;
    for (int i = 0; i < 1400; ++i) {
        p.render(1.0 / 560.0, out);
        const std::vector<uint8_t> state = saved(p);
        ASSERT_NO_THROW(restore(p, state)) << "after " << i + 1 << " ticks";
    }
}

TEST(MusicPlayerState, TheRestoredPlayerShowsTheSavedRegisters) {
    MusicPlayer p;
    ASSERT_TRUE(p.load(OTHER));
    p.start();
    (void)frames(p, 0.2);
    const std::vector<uint8_t> registers(p.opl_registers(), p.opl_registers() + 256);
    const std::vector<uint8_t> state = saved(p);
    ASSERT_TRUE(p.load(TUNE));
    p.start();
    (void)frames(p, 1.0);
    ASSERT_NE(std::vector<uint8_t>(p.opl_registers(), p.opl_registers() + 256), registers);
    restore(p, state);
    EXPECT_EQ(std::vector<uint8_t>(p.opl_registers(), p.opl_registers() + 256), registers);
}

// The shadow keeps chip 0's registers only: which chip is selected is part of its state.
TEST(OplRegisterShadowState, KeepsTheChipSelected) {
    OplRegisterShadow shadow(std::make_unique<NukedOpl>(MusicPlayer::SAMPLE_RATE));
    shadow.write(0xA0, 0x11);
    shadow.setchip(1);
    sim::StateWriter w;
    shadow.visit_state(w);
    shadow.setchip(0);
    shadow.write(0xA0, 0x22);
    sim::StateReader r(w.bytes);
    shadow.visit_state(r);
    EXPECT_EQ(shadow.registers()[0xA0], 0x11);
    shadow.write(0xA0, 0x33);  // to chip 1, as selected when saved
    EXPECT_EQ(shadow.registers()[0xA0], 0x11);
}

// The chip's bytes point into the player that saved them: any other player refuses them.
TEST(MusicPlayerState, AnotherPlayersStateIsRefused) {
    MusicPlayer one;
    ASSERT_TRUE(one.load(TUNE));
    one.start();
    (void)frames(one, 0.5);
    MusicPlayer two;
    const std::vector<uint8_t> state = saved(one);
    sim::StateReader r(state);
    EXPECT_THROW(two.visit_state(r), std::runtime_error);
}

struct Broken {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
};

void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }

class MusicPlayerBrokenState : public ::testing::TestWithParam<Broken> {};

TEST_P(MusicPlayerBrokenState, IsRefused) {
    MusicPlayer p;
    ASSERT_TRUE(p.load(TUNE));
    p.start();
    (void)frames(p, 0.5);
    std::vector<uint8_t> state = saved(p);
    GetParam().damage(state);
    sim::StateReader r(state);
    EXPECT_THROW(p.visit_state(r), std::runtime_error);
}

// Offsets in the state: the piece's length (8 bytes), the piece, then the playing flag.
size_t playing_at(const std::vector<uint8_t>& state) {
    uint64_t n = 0;
    std::memcpy(&n, state.data(), sizeof n);
    return sizeof n + static_cast<size_t>(n);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, MusicPlayerBrokenState,
    ::testing::Values(Broken{"CutShort", [](std::vector<uint8_t>& s) { s.resize(s.size() - 1); }},
                      Broken{"NoBytes", [](std::vector<uint8_t>& s) { s.clear(); }},
                      Broken{"AFlagOfTwo", [](std::vector<uint8_t>& s) { s[playing_at(s)] = 2; }},
                      Broken{"APieceTooLong",
                             [](std::vector<uint8_t>& s) {
                                 const uint64_t n = 0x10002;  // one past the longest piece
                                 std::memcpy(s.data(), &n, sizeof n);
                             }},
                      // A length word of 0: no piece (AdPlug would read it as a piece of another form).
                      Broken{"APieceRefused",
                             [](std::vector<uint8_t>& s) {
                                 s[8] = 0;
                                 s[9] = 0;
                             }},
                      // A piece, and playing, in a state that has none.
                      Broken{"PlayingWithoutAPiece",
                             [](std::vector<uint8_t>& s) {
                                 const size_t at = playing_at(s);
                                 std::vector<uint8_t> rest(s.begin() + static_cast<std::ptrdiff_t>(at), s.end());
                                 s.assign(8, 0);
                                 s.insert(s.end(), rest.begin(), rest.end());
                             }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace brim::music

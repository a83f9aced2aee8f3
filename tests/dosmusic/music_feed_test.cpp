// What HOST.COM's music puts on the OPL2's ports, with the ports swapped for a fake chip that
// decodes index and data writes and checks the delays the chip needs between them.
#include "host/dos/music_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/music/imf_block.h"
#include "tests/dosmusic/piece_fixtures.h"

namespace {

using dosmusic_test::due_writes;
using dosmusic_test::piece;
using dosmusic_test::TimedWrite;

struct PortAccess {
    bool out;
    uint16_t port;
    uint8_t value;
    bool operator==(const PortAccess&) const = default;
};

struct RegisterWrite {
    uint8_t reg;
    uint8_t value;
    bool operator==(const RegisterWrite&) const = default;
};

// An OPL2 at the AdLib ports: an index write selects a register, a data write sets it. A part of a
// write that comes before the chip has had its reads' worth of time is counted as a fault.
struct FakeChip {
    std::vector<PortAccess> log;
    std::vector<RegisterWrite> writes;
    int faults = 0;
    int reads_since_out = OPL2_READS_AFTER_DATA;
    bool index_pending = false;
    uint8_t index = 0;

    uint8_t in8(uint16_t port) {
        log.push_back({false, port, 0});
        if (port == OPL2_INDEX_PORT) ++reads_since_out;
        return 0;
    }
    void out8(uint16_t port, uint8_t value) {
        log.push_back({true, port, value});
        if (port == OPL2_INDEX_PORT) {
            if (index_pending || reads_since_out < OPL2_READS_AFTER_DATA) ++faults;
            index = value;
            index_pending = true;
        } else if (port == OPL2_DATA_PORT) {
            if (!index_pending || reads_since_out < OPL2_READS_AFTER_INDEX) ++faults;
            writes.push_back({index, value});
            index_pending = false;
        } else {
            ++faults;
        }
        reads_since_out = 0;
    }
};

// The feed holds its ports by value; the test looks at the chip through this handle.
struct ChipPorts {
    FakeChip* chip;
    uint8_t in8(uint16_t port) { return chip->in8(port); }
    void out8(uint16_t port, uint8_t value) { chip->out8(port, value); }
};

std::vector<RegisterWrite> reset_writes() {
    std::vector<RegisterWrite> w;
    for (uint8_t ch = 0; ch < 9; ++ch) w.push_back({static_cast<uint8_t>(0xB0 + ch), 0});
    for (int reg = 0x01; reg <= 0xF5; ++reg) w.push_back({static_cast<uint8_t>(reg), static_cast<uint8_t>(reg == 0x01 ? 0x20 : 0)});
    return w;
}

std::vector<RegisterWrite> key_offs() {
    std::vector<RegisterWrite> w;
    for (uint8_t ch = 0; ch < 9; ++ch) w.push_back({static_cast<uint8_t>(0xB0 + ch), 0});
    return w;
}

const std::vector<uint8_t> TUNE = piece({{0x20, 0x01, 0}, {0xA0, 0x44, 0}, {0xB0, 0x32, 30}, {0xB0, 0x12, 10},
                                         {0xA1, 0x81, 0}, {0xB1, 0x2A, 25}, {0xB1, 0x0A, 25}});

TEST(Opl2Write, IndexThenDataEachFollowedByItsStatusReads) {
    FakeChip chip;
    opl2_write(chip, 0xA3, 0x5C);
    std::vector<PortAccess> expected = {{true, 0x388, 0xA3}};
    expected.insert(expected.end(), 6, PortAccess{false, 0x388, 0});
    expected.push_back({true, 0x389, 0x5C});
    expected.insert(expected.end(), 35, PortAccess{false, 0x388, 0});
    EXPECT_EQ(chip.log, expected);
}

TEST(MusicFeed, PlayResetsTheChipFirstAFewWritesAnInterrupt) {
    FakeChip chip;
    MusicFeed<ChipPorts> feed{ChipPorts{&chip}};
    ASSERT_TRUE(feed.start(TUNE.data(), static_cast<uint16_t>(TUNE.size())));
    EXPECT_TRUE(chip.writes.empty()) << "the request itself writes nothing; the timer does";
    const std::vector<RegisterWrite> reset = reset_writes();
    std::size_t most = 0;
    while (chip.writes.size() < reset.size()) {
        const std::size_t before = chip.writes.size();
        feed.on_ticks(1);
        ASSERT_GT(chip.writes.size(), before);
        most = std::max(most, chip.writes.size() - before);
    }
    EXPECT_EQ(most, MUSIC_WRITES_PER_INTERRUPT);
    EXPECT_EQ(std::vector<RegisterWrite>(chip.writes.begin(), chip.writes.begin() + static_cast<std::ptrdiff_t>(reset.size())), reset);
    EXPECT_EQ(chip.faults, 0);
}

// However the timer's ticks come (one at a time, or several after interrupts were held off), the
// piece's writes reach the chip in order, pass after pass, none before its tick, and each in the
// first interrupt at or after its tick unless that interrupt had used up its writes.
TEST(MusicFeed, ThePieceReachesTheChipOnItsTicks) {
    const uint32_t pass = brim::music::imf_loop_ticks(TUNE);
    const std::vector<std::pair<std::string, std::vector<uint16_t>>> patterns = {
        {"every tick", {1}},
        {"a frame at a time", {8}},
        {"uneven", {1, 1, 3, 1, 2}},
    };
    for (const auto& [name, pattern] : patterns) {
        SCOPED_TRACE(name);
        FakeChip chip;
        MusicFeed<ChipPorts> feed{ChipPorts{&chip}};
        ASSERT_TRUE(feed.start(TUNE.data(), static_cast<uint16_t>(TUNE.size())));
        const std::size_t reset = reset_writes().size();
        // Per interrupt from the one that finishes the reset on (the piece's time 0): its time,
        // the piece's writes it made and all its writes, the reset's among them.
        struct Interrupt {
            uint32_t time;
            std::size_t first, end, total;
        };
        std::vector<Interrupt> interrupts;
        uint32_t now = 0;
        for (std::size_t i = 0; interrupts.empty() || now <= 3 * pass; ++i) {
            ASSERT_LT(i, 10000u) << "the reset never ends";
            const uint16_t ticks = pattern[i % pattern.size()];
            const std::size_t before = chip.writes.size();
            feed.on_ticks(ticks);
            if (chip.writes.size() < reset) continue;
            const std::size_t first = before > reset ? before : reset;
            interrupts.push_back({now, first - reset, chip.writes.size() - reset, chip.writes.size() - before});
            now += ticks;
        }
        std::vector<RegisterWrite> piece_writes(chip.writes.begin() + static_cast<std::ptrdiff_t>(reset), chip.writes.end());
        const std::vector<TimedWrite> expected = due_writes(TUNE, pass, 4);
        ASSERT_GE(piece_writes.size(), 2 * TUNE.size() / 4);
        std::size_t k = 0;  // the interrupt that made write i
        for (std::size_t i = 0; i < piece_writes.size(); ++i) {
            while (interrupts[k].end <= i) ++k;
            EXPECT_EQ(piece_writes[i], (RegisterWrite{expected[i].reg, expected[i].value})) << "write " << i;
            EXPECT_GE(interrupts[k].time, expected[i].tick) << "write " << i << " before its tick";
            std::size_t due = 0;  // the first interrupt at or after its tick
            while (interrupts[due].time < expected[i].tick) ++due;
            for (std::size_t j = due; j < k; ++j)
                EXPECT_EQ(interrupts[j].total, MUSIC_WRITES_PER_INTERRUPT)
                    << "write " << i << " held back by an interrupt with writes to spare";
        }
        EXPECT_EQ(chip.faults, 0);
    }
}

TEST(MusicFeed, StopKeysEveryChannelOffAndTheTimerWritesNoMore) {
    FakeChip chip;
    MusicFeed<ChipPorts> feed{ChipPorts{&chip}};
    ASSERT_TRUE(feed.start(TUNE.data(), static_cast<uint16_t>(TUNE.size())));
    for (int i = 0; i < 50; ++i) feed.on_ticks(1);
    const std::size_t before = chip.writes.size();
    feed.stop();
    EXPECT_EQ(std::vector<RegisterWrite>(chip.writes.begin() + static_cast<std::ptrdiff_t>(before), chip.writes.end()), key_offs());
    EXPECT_FALSE(feed.playing());
    const std::size_t accesses = chip.log.size();
    for (int i = 0; i < 100; ++i) feed.on_ticks(1);
    feed.stop();  // silent already
    EXPECT_EQ(chip.log.size(), accesses);
    EXPECT_EQ(chip.faults, 0);
}

// A stop before the chip was ever started (a program without music, a release of handle 0) and a
// stop right after a start (before the timer came) differ: only the second may leave notes on.
TEST(MusicFeed, StopTouchesTheChipOnlyIfItMaySound) {
    FakeChip never;
    MusicFeed<ChipPorts> idle{ChipPorts{&never}};
    idle.stop();
    EXPECT_TRUE(never.log.empty());

    FakeChip started;
    MusicFeed<ChipPorts> feed{ChipPorts{&started}};
    ASSERT_TRUE(feed.start(TUNE.data(), static_cast<uint16_t>(TUNE.size())));
    feed.stop();
    EXPECT_EQ(started.writes, key_offs());
}

TEST(MusicFeed, NoPieceIsRefusedAndNothingIsWritten) {
    FakeChip chip;
    MusicFeed<ChipPorts> feed{ChipPorts{&chip}};
    const std::vector<uint8_t> silent = piece({{0x20, 1, 0}, {0x21, 2, 0}});
    EXPECT_FALSE(feed.start(silent.data(), static_cast<uint16_t>(silent.size())));
    for (int i = 0; i < 100; ++i) feed.on_ticks(1);
    feed.stop();
    EXPECT_TRUE(chip.log.empty());
}

// A second play starts the piece over: the chip is reset again before the first write.
TEST(MusicFeed, PlayAgainResetsAndStartsOver) {
    FakeChip chip;
    MusicFeed<ChipPorts> feed{ChipPorts{&chip}};
    ASSERT_TRUE(feed.start(TUNE.data(), static_cast<uint16_t>(TUNE.size())));
    for (int i = 0; i < 100; ++i) feed.on_ticks(1);
    ASSERT_TRUE(feed.start(TUNE.data(), static_cast<uint16_t>(TUNE.size())));
    const std::size_t before = chip.writes.size();
    for (int i = 0; i < 40; ++i) feed.on_ticks(1);
    const std::vector<RegisterWrite> reset = reset_writes();
    ASSERT_GE(chip.writes.size(), before + reset.size() + 1);
    const auto first = chip.writes.begin() + static_cast<std::ptrdiff_t>(before);
    EXPECT_EQ(std::vector<RegisterWrite>(first, first + static_cast<std::ptrdiff_t>(reset.size())), reset);
    EXPECT_EQ(chip.writes[before + reset.size()], (RegisterWrite{TUNE[0], TUNE[1]}));
}

}  // namespace

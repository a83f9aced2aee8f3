// The host's key tap latch: the KeyTable a person's keys leave, change by change, against the
// retraces after which the program looks at it. Each case is a line of steps: "E" Esc goes down,
// "e" it comes up, "N" and "n" the same for Enter, "|" a retrace begins; after each step the
// keys the table holds down ("E", "N", "EN" or "-") are compared in order.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "host/key_tap_latch.h"

namespace {

constexpr uint8_t SCAN_ESC = 0x01;
constexpr uint8_t SCAN_ENTER = 0x1C;
constexpr uint8_t BREAK = 0x80;

std::array<uint8_t, 128> g_table;

void table_release(uint8_t key) { g_table.at(key) = 0; }

// The table as HOST.COM's keyboard interrupt and retrace keep it through the latch: the retrace
// goes to the latch only after a key or while the latch says it is busy.
struct Keyboard {
    KeyTapLatch latch;
    bool work = false;
    Keyboard() { g_table.fill(0); }
    void key(uint8_t code) {
        if (latch.take(code)) g_table.at(code & 0x7F) = (code & BREAK) ? 0 : 1;
        work = true;
    }
    void retrace() {
        if (!work) return;
        latch.retrace(&table_release);
        work = latch.busy();
    }
};

struct TapCase {
    const char* name;
    const char* steps;
    const char* tables;  // one word per step
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

std::string word_of_table() {
    std::string w;
    if (g_table[SCAN_ESC]) w += 'E';
    if (g_table[SCAN_ENTER]) w += 'N';
    return w.empty() ? "-" : w;
}

class KeyTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(KeyTaps, EveryTapIsDownOverARetraceAndAHeldKeyGoesAtOnce) {
    Keyboard k;
    std::istringstream steps(GetParam().steps);
    std::string step, tables;
    while (steps >> step) {
        for (const char c : step) {
            switch (c) {
            case 'E': k.key(SCAN_ESC); break;
            case 'e': k.key(SCAN_ESC | BREAK); break;
            case 'N': k.key(SCAN_ENTER); break;
            case 'n': k.key(SCAN_ENTER | BREAK); break;
            case '|': k.retrace(); break;
            default: FAIL() << "no such step: " << c;
            }
        }
        tables += (tables.empty() ? "" : " ") + word_of_table();
    }
    EXPECT_EQ(tables, GetParam().tables);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTaps,
    ::testing::Values(
        // Down over the next retrace, so the program's look after it sees the key; up at the one after.
        TapCase{"tap_inside_a_frame", "| E e | | |", "- E E E - -"},
        TapCase{"tap_across_a_retrace", "E | e | |", "E E - - -"},
        TapCase{"hold", "E | | | e |", "E E E E - -"},
        TapCase{"two_taps_in_one_frame_are_one", "E e E e | | |", "E E E E E - -"},
        TapCase{"release_of_a_key_never_seen_pressed", "e | E e | |", "- - E E E -"},
        TapCase{"release_twice_while_waiting", "E e e | |", "E E E E -"},
        TapCase{"pressed_again_while_its_release_waits", "E e | E e | |", "E E E E E E -"},
        TapCase{"pressed_again_after_a_release_in_force", "E | e E | e |", "E E - E E - -"},
        // The keyboard's repeats of a held key are no new press: its release still goes at once.
        TapCase{"repeats_of_a_held_key", "E | E E e |", "E E E E - -"},
        TapCase{"a_repeat_in_the_frame_of_the_press", "E E | e |", "E E E - -"},
        TapCase{"a_tap_while_another_key_is_held", "N | E e n | |", "N N EN EN E E -"},
        TapCase{"two_keys_tapped_in_one_frame", "E N e n | |", "E EN EN EN EN -"},
        TapCase{"taps_in_frames_one_after_another", "E e | N n | |", "E E E EN EN N -"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Each scan code's bits are its own: a tap of every key at once is held for all of them, and each
// goes at the retrace after, through the call for its own key.
TEST(KeyTaps, EveryScanCodeIsHeldOnItsOwn) {
    Keyboard k;
    for (uint16_t key = 0; key < 128; ++key) k.key(static_cast<uint8_t>(key));
    for (uint16_t key = 0; key < 128; ++key) k.key(static_cast<uint8_t>(key | BREAK));
    k.retrace();
    for (uint16_t key = 0; key < 128; ++key) EXPECT_EQ(g_table[key], 1) << "key " << key;
    k.retrace();
    for (uint16_t key = 0; key < 128; ++key) EXPECT_EQ(g_table[key], 0) << "key " << key;
}

TEST(KeyTaps, OnlyTheTappedKeyIsReleasedAtTheRetrace) {
    Keyboard k;
    for (const uint8_t key : {uint8_t{0}, uint8_t{7}, uint8_t{8}, uint8_t{0x7F}}) {
        g_table.fill(1);
        k.key(key);
        k.key(key | BREAK);
        k.retrace();
        k.retrace();
        for (uint16_t other = 0; other < 128; ++other)
            EXPECT_EQ(g_table[other], other == key ? 0 : 1) << "tap of " << int{key} << ", key " << other;
    }
}

}  // namespace

#include "art/animscene/sample_tune.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/music/opl2_voices.h"

namespace brim::art::animscene {

using namespace brim::music;

namespace {

constexpr uint32_t EIGHTH = 112;  // ticks at 560 Hz: 0.2 s, a slow rocking 6/8
constexpr uint32_t BAR = 6 * EIGHTH;
constexpr uint32_t BARS = 8;
constexpr uint32_t LOOP = BARS * BAR;

constexpr int LEAD = 0;
constexpr int BASS = 1;
constexpr int HARP_FIRST = 2;  // three channels in turn, so each pluck rings on under the next two
constexpr int PAD_FIRST = 5;   // three channels, one per chord note

// A breathy lead: vibrato, sustained, a gentle attack and a slow fall to its sustain level.
constexpr Opl2Instrument LEAD_SOUND = {
    {0x61, 0x1C, 0x96, 0x37, 0x00},
    {0x61, 0x04, 0xA4, 0x27, 0x00},
    0x06,
};
// A plucked bass: both operators decay, with feedback for a round, slightly reedy edge.
constexpr Opl2Instrument BASS_SOUND = {
    {0x01, 0x1D, 0xF5, 0x36, 0x00},
    {0x01, 0x06, 0xF3, 0x27, 0x00},
    0x08,
};
// A harp: instant attack, the modulator dies away fast so each pluck starts bright and turns soft.
constexpr Opl2Instrument HARP_SOUND = {
    {0x01, 0x24, 0xF6, 0x48, 0x00},
    {0x01, 0x10, 0xF4, 0x46, 0x00},
    0x02,
};
// A string pad: slow swell, light vibrato, long release, kept well under the others.
constexpr Opl2Instrument PAD_SOUND = {
    {0x61, 0x22, 0x52, 0x14, 0x00},
    {0x61, 0x1E, 0x51, 0x15, 0x00},
    0x0A,
};

// The melody in note names with octave and length in eighths; '|' marks the bars.
constexpr std::string_view MELODY =
    "B4/2 A4/1 G4/2 B4/1 | G4/2 E4/1 B4/3 | C5/2 B4/1 A4/2 G4/1 | F#4/2 G4/1 A4/3 | "
    "B4/2 C5/1 D5/2 B4/1 | E5/3 D5/2 B4/1 | C5/2 A4/1 F#4/2 A4/1 | G4/6";

struct Chord {
    uint32_t start;  // in eighths
    uint32_t length;
    int root;   // the harp's lowest note; the arpeggio climbs fifth, octave, tenth
    int third;  // +3 or +4 semitones
    int bass_root;
    std::array<int, 3> pad;
};

constexpr int G2 = 43, E2 = 40, C2 = 36, D2 = 38, A2 = 45;
constexpr int G3 = 55, E3 = 52, C3 = 48, D3 = 50, A3 = 57;

constexpr std::array<Chord, 9> CHORDS = {{
    {0, 6, G3, 4, G2, {59, 62, 67}},
    {6, 6, E3, 3, E2, {59, 64, 67}},
    {12, 6, C3, 4, C2, {60, 64, 67}},
    {18, 6, D3, 4, D2, {57, 62, 66}},
    {24, 6, G3, 4, G2, {59, 62, 67}},
    {30, 6, E3, 3, E2, {59, 64, 67}},
    {36, 3, A3 - 12, 3, A2, {57, 60, 64}},
    {39, 3, D3, 4, D2, {57, 62, 66}},
    {42, 6, G3, 4, G2, {59, 62, 67}},
}};

int note_number(std::string_view name) {
    static constexpr std::array<int, 7> SEMITONE = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("music: bad note name " + std::string(name));
    }
    int n = SEMITONE[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        throw std::invalid_argument("music: bad note name " + std::string(name));
    }
    return n + 12 * (name[i] - '0' + 1);
}

// Notes end a little before their length so that every key-on follows a key-off.
uint32_t end_of(uint32_t start, uint32_t length, uint32_t gap) { return std::min(start + length - gap, LOOP - 4); }

void play_melody(Opl2Voices& v) {
    uint32_t at = 0;
    std::size_t pos = 0;
    while (pos < MELODY.size()) {
        const std::size_t next = std::min(MELODY.find(' ', pos), MELODY.size());
        const std::string_view word = MELODY.substr(pos, next - pos);
        pos = next + 1;
        if (word.empty() || word == "|") {
            continue;
        }
        const std::size_t slash = word.find('/');
        const std::string_view name = word.substr(0, slash);
        const uint32_t eighths = static_cast<uint32_t>(word[slash + 1] - '0');
        v.note_on(at * EIGHTH, LEAD, note_number(name));
        v.note_off(end_of(at * EIGHTH, eighths * EIGHTH, 10), LEAD);
        at += eighths;
    }
    if (at * EIGHTH != LOOP) {
        throw std::logic_error("music: the melody does not fill the eight bars");
    }
}

void play_chords(Opl2Voices& v) {
    int harp = 0;
    for (const Chord& c : CHORDS) {
        const uint32_t start = c.start * EIGHTH;
        const uint32_t length = c.length * EIGHTH;

        // Bass: root for a dotted quarter, then the fifth; a half-bar chord gets its root only.
        if (c.length == 6) {
            v.note_on(start, BASS, c.bass_root);
            v.note_off(end_of(start, 3 * EIGHTH, 8), BASS);
            v.note_on(start + 3 * EIGHTH, BASS, c.bass_root + 7);
            v.note_off(end_of(start + 3 * EIGHTH, 3 * EIGHTH, 8), BASS);
        } else {
            v.note_on(start, BASS, c.bass_root);
            v.note_off(end_of(start, length, 8), BASS);
        }

        for (int i = 0; i < 3; ++i) {
            v.note_on(start, PAD_FIRST + i, c.pad[static_cast<std::size_t>(i)]);
            v.note_off(end_of(start, length, 12), PAD_FIRST + i);
        }

        // Up and down the chord: root, fifth, octave, tenth, octave, fifth.
        const std::array<int, 6> rocking = {0, 7, 12, 12 + c.third, 12, 7};
        for (uint32_t e = 0; e < c.length; ++e) {
            const int channel = HARP_FIRST + harp;
            harp = (harp + 1) % 3;
            v.note_on(start + e * EIGHTH, channel, c.root + rocking[e]);
            v.note_off(end_of(start + e * EIGHTH, 3 * EIGHTH, 6), channel);
        }
    }
}

}  // namespace

uint32_t sample_tune_loop_ticks() { return LOOP; }

std::vector<uint8_t> sample_tune_block(std::size_t block_length) {
    ImfStream stream;
    Opl2Voices voices(stream);
    voices.reset(0);
    voices.instrument(0, LEAD, LEAD_SOUND);
    voices.instrument(0, BASS, BASS_SOUND);
    for (int i = 0; i < 3; ++i) {
        voices.instrument(0, HARP_FIRST + i, HARP_SOUND);
        voices.instrument(0, PAD_FIRST + i, PAD_SOUND);
    }
    play_melody(voices);
    play_chords(voices);
    return stream.block(LOOP, block_length);
}

}  // namespace brim::art::animscene

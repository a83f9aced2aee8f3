#include "host/music/music_player.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/music/block_file_provider.h"
#include "host/music/imf_block.h"
#include "host/music/imf_player.h"
#include "host/music/nuked_opl.h"
#include "host/imf_format.h"
#include "platform/sim/state_io.h"

namespace brim::music {

namespace {

// The extension makes AdPlug's IMF player read the length word and tick at 560 Hz.
constexpr const char* PIECE_NAME = "piece.imf";

// Rounding slack: a count of samples that floating point puts a hair under a whole number is
// still that whole number.
constexpr double SAMPLE_SLACK = 1e-6;

// The longest piece: a length word, the commands it can count and the empty footer.
constexpr std::size_t MAX_PIECE_BYTES = IMF_HEADER_BYTES + 0xFFFF + 1;

// What AdPlug gets of a block: the length word, the commands and one zero byte, an empty footer
// without which AdPlug 2.3 refuses a piece that has a length word. The rest of the zero tail is no
// part of it. Empty if the block is no piece.
std::vector<uint8_t> piece_of(std::span<const uint8_t> block) {
    const auto commands = imf_commands(block);
    if (!commands) {
        return {};
    }
    const auto end = block.begin() + static_cast<std::ptrdiff_t>(IMF_HEADER_BYTES + commands->size());
    std::vector<uint8_t> piece(block.begin(), end);
    piece.push_back(0);
    return piece;
}

}  // namespace

MusicPlayer::MusicPlayer() {
    auto chip = std::make_unique<NukedOpl>(SAMPLE_RATE);
    chip_ = chip.get();
    opl_ = std::make_unique<OplRegisterShadow>(std::move(chip));
}

MusicPlayer::~MusicPlayer() = default;

bool MusicPlayer::load(std::span<const uint8_t> block) {
    stop();
    player_.reset();
    piece_ = piece_of(block);
    return !piece_.empty() && open_piece();
}

// piece_ into a player of its own; nothing kept if AdPlug refuses it.
bool MusicPlayer::open_piece() {
    auto player = std::make_unique<ImfPlayer>(opl_.get());
    if (!player->load(PIECE_NAME, BlockFileProvider(PIECE_NAME, piece_))) {
        piece_.clear();
        return false;
    }
    player_ = std::move(player);
    return true;
}

void MusicPlayer::start() {
    if (!player_) {
        return;
    }
    player_->rewind(0);
    playing_ = true;
    until_update_ = 0.0;
}

void MusicPlayer::stop() { playing_ = false; }

void MusicPlayer::visit_state(sim::StateIo& io) {
    std::vector<uint8_t> piece = piece_;
    io.vector(piece, MAX_PIECE_BYTES);
    // First, as loading a piece starts the chip afresh; the chip's own state comes after.
    if (io.loading() && piece != piece_) {
        if (!piece.empty() && piece_of(piece) != piece) throw std::runtime_error("a music state's piece is no piece");
        player_.reset();
        piece_ = std::move(piece);
        if (!piece_.empty() && !open_piece()) throw std::runtime_error("a music state's piece does not load");
    }
    io.flag(playing_);
    if (io.loading() && playing_ && !player_) throw std::runtime_error("a music state plays without a piece");
    io.value(owed_samples_);
    io.value(until_update_);
    opl_->visit_state(io);
    chip_->visit_state(io);
    if (player_) player_->visit_state(io);
}

void MusicPlayer::render(double seconds, std::vector<int16_t>& out) {
    if (!(seconds > 0.0)) {
        return;
    }
    const double wanted = seconds * SAMPLE_RATE + owed_samples_;
    const double whole = std::floor(wanted + SAMPLE_SLACK);
    owed_samples_ = wanted - whole;
    const auto count = static_cast<std::size_t>(whole);
    if (!playing_) {
        out.insert(out.end(), count, 0);
        return;
    }
    generate(count, out);
}

void MusicPlayer::generate(std::size_t samples, std::vector<int16_t>& out) {
    while (samples > 0) {
        // The player's updates fall on sample boundaries; the fraction in until_update_ keeps
        // their average spacing exact.
        while (until_update_ <= 0.0) {
            player_->update();
            until_update_ += SAMPLE_RATE / static_cast<double>(player_->getrefresh());
        }
        const std::size_t chunk = std::min(samples, static_cast<std::size_t>(std::ceil(until_update_)));
        stereo_.resize(2 * chunk);
        opl_->update(stereo_.data(), static_cast<int>(chunk));
        // The chip plays an OPL2 piece on both sides alike, so their sum is the mono signal at
        // twice the level of one side: a single OPL2's output is quiet beside other sounds.
        for (std::size_t i = 0; i < chunk; ++i) {
            const int sum = stereo_[2 * i] + stereo_[2 * i + 1];
            out.push_back(static_cast<int16_t>(std::clamp(sum, -32768, 32767)));
        }
        until_update_ -= static_cast<double>(chunk);
        samples -= chunk;
    }
}

}  // namespace brim::music

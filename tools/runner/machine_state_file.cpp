/*
 * Packs a MachineStateFile into a checked, compressed file image and reads one back. visit_body()
 * lists the body's fields once for both directions, so saving and loading cannot drift apart in
 * order. encode_machine_state() writes the body, compresses it and puts a header in front.
 * decode_machine_state() checks the header, then the checksum, then the decompressed length, and
 * parses the fields last. check_machine_state_fits() is a separate step for the caller, as
 * decoding does not ask whether the state suits the run.
 */
#include "tools/runner/machine_state_file.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/sim/memory.h"
#include "platform/sim/state_io.h"
#include "tools/files/bad_input.h"

namespace {

constexpr char MAGIC[8] = {'B', 'R', 'I', 'M', 'S', 'T', 'A', 'T'};
// Magic, version, body length, packed length and CRC: 32 bytes, with the last four fields at
// offsets 8, 12, 20 and 28, which decode_machine_state() reads by number.
constexpr size_t HEADER_SIZE = 8 + 4 + 8 + 8 + 4;
// Far more than a PC of 1 MiB with its adapter and the programs' statics can need.
constexpr uint64_t MAX_BODY = 16u << 20;
constexpr size_t MAX_PART = 8u << 20;
constexpr size_t MAX_EVENTS = 1u << 22;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> 8 * i));
}
void put64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> 8 * i));
}
// The caller must make sure that `at + bytes` lies within `b`; nothing is checked here.
uint64_t get(std::span<const uint8_t> b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{b[at + i]} << 8 * i;
    return v;
}

// The body's fields, both ways.
void visit_body(sim::StateIo& io, MachineStateFile& s) {
    // The order of the calls is the file format. Adding, moving or resizing a field makes older
    // files unreadable and calls for a new MACHINE_STATE_VERSION.
    io.text(s.program, 64);
    io.text(s.build, 256);
    io.value(s.archive_hash);
    io.value(s.archive_size);
    io.flag(s.no_host);
    io.flag(s.no_music);
    io.vector(s.fail_open, 16);
    io.value(s.vram_cost);
    io.value(s.port_cost);
    io.value(s.frame);
    uint64_t events = s.input.size();
    io.value(events);
    if (io.loading()) {
        // The count comes from the file, so it is limited before resize() reserves memory for it.
        if (events > MAX_EVENTS) throw std::runtime_error("more input events than a state holds");
        s.input.resize(static_cast<size_t>(events));
    }
    for (size_t i = 0; i < s.input.size(); ++i) {
        AppliedInput& a = s.input[i];
        InputEvent& e = a.event;
        io.value(e.frame);
        // Saving writes 1 for the mouse and 0 for a key; loading overwrites `mouse` with the
        // file's byte, and a value above 1 is refused.
        uint8_t mouse = e.kind == InputEvent::Kind::Mouse;
        io.value(mouse);
        if (mouse > 1) throw std::runtime_error("an input event of no kind");
        e.kind = mouse != 0 ? InputEvent::Kind::Mouse : InputEvent::Kind::Key;
        io.value(e.scan_code);
        io.flag(e.down);
        io.value(e.x);
        io.value(e.y);
        io.value(e.buttons);
        io.value(a.pressed);
        io.value(a.released);
        // s.frame was read before the events, so each can be held against it. Events of the same
        // frame are allowed: frames 5, 5, 9 in a state of frame 9 pass, while 5, 4 or a 10 do not.
        if (io.loading() && (e.frame > s.frame || (i > 0 && e.frame < s.input[i - 1].event.frame)))
            throw std::runtime_error("its input events are out of order or past its frame");
    }
    io.vector(s.machine, MAX_PART);
    io.vector(s.host, MAX_PART);
    io.vector(s.statics, MAX_PART);
}

}  // namespace

std::vector<uint8_t> encode_machine_state(const MachineStateFile& state) {
    sim::StateWriter body;
    visit_body(body, const_cast<MachineStateFile&>(state));
    // compressBound() gives the worst case; compress2() then sets packed_size to the bytes really
    // used, and the buffer is cut to that.
    uLongf packed_size = compressBound(static_cast<uLong>(body.bytes.size()));
    std::vector<uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, body.bytes.data(), static_cast<uLong>(body.bytes.size()), 6) != Z_OK)
        throw std::runtime_error("a machine state could not be compressed");
    packed.resize(packed_size);
    std::vector<uint8_t> out(MAGIC, MAGIC + sizeof MAGIC);
    put32(out, MACHINE_STATE_VERSION);
    put64(out, body.bytes.size());
    put64(out, packed.size());
    // The checksum covers the compressed bytes, so a reader can find damage before it decompresses
    // anything. The header's own fields are outside it.
    put32(out, static_cast<uint32_t>(crc32(0, packed.data(), static_cast<uInt>(packed.size()))));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

MachineStateFile decode_machine_state(std::span<const uint8_t> bytes, const std::string& name) {
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
        throw BadInput(name, "is not a machine state of brim (it does not begin with BRIMSTAT)");
    if (bytes.size() < HEADER_SIZE)
        throw BadInput(name, "is truncated: " + std::to_string(bytes.size()) + " bytes, shorter than a state's header");
    const auto version = static_cast<uint32_t>(get(bytes, 8, 4));
    if (version != MACHINE_STATE_VERSION)
        throw BadInput(name, "is a machine state of version " + std::to_string(version) + "; this brim reads version " +
                                 std::to_string(MACHINE_STATE_VERSION));
    const uint64_t body_size = get(bytes, 12, 8);
    const uint64_t packed_size = get(bytes, 20, 8);
    const auto crc = static_cast<uint32_t>(get(bytes, 28, 4));
    const uint64_t after_header = bytes.size() - HEADER_SIZE;
    // Compares with what is left after the header instead of adding HEADER_SIZE to packed_size, a
    // sum that a huge value from the file could overflow.
    if (packed_size > after_header)
        throw BadInput(name, "is truncated: its body should be " + std::to_string(packed_size) + " bytes, " +
                                 std::to_string(after_header) + " are there");
    if (packed_size < after_header)
        throw BadInput(name, "has " + std::to_string(after_header - packed_size) + " bytes after the state's end");
    const std::span<const uint8_t> packed = bytes.subspan(HEADER_SIZE);
    if (crc32(0, packed.data(), static_cast<uInt>(packed.size())) != crc)
        throw BadInput(name, "is damaged: its checksum does not match its contents");
    // body_size is not under the checksum, so it is held to 16 MiB before a buffer of that size is
    // made.
    if (body_size > MAX_BODY) throw BadInput(name, "is damaged: its body would be " + std::to_string(body_size) + " bytes");
    std::vector<uint8_t> body(static_cast<size_t>(body_size));
    uLongf got = static_cast<uLongf>(body.size());
    // uncompress() also succeeds when the data ends early, so the length it gives back in `got`
    // must equal the header's.
    if (uncompress(body.data(), &got, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || got != body.size())
        throw BadInput(name, "is damaged: its body does not decompress to its length");
    MachineStateFile s;
    try {
        sim::StateReader reader(body);
        visit_body(reader, s);
        // Fields that read well but leave bytes over mean that the body has another layout than
        // visit_body() expects.
        if (!reader.at_end()) throw std::runtime_error("bytes after its last field");
    } catch (const std::runtime_error& e) {
        // Gives errors from the reader and from visit_body() the file's name, so the caller has
        // BadInput to handle for a bad body too.
        throw BadInput(name, std::string("is damaged: ") + e.what());
    }
    return s;
}

void check_machine_state_fits(const MachineStateFile& s, const std::string& name, const std::string& program,
                              const std::string& build, uint64_t archive_hash) {
    // Stops at the first difference, program before build before archive, so the message names one
    // even if several differ.
    if (s.program != program) throw BadInput(name, "is a state of " + s.program + ", not of " + program);
    if (s.build != build)
        throw BadInput(name, "was saved by another build of brim (build " + s.build + "; this one is " + build + ")");
    // A state saved without an archive holds 0 here, so it fits just a run whose hash is 0 as
    // well.
    if (s.archive_hash != archive_hash)
        throw BadInput(name, "was saved with another archive (give the run the archive it was saved with)");
}

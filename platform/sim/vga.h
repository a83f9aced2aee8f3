// The emulated VGA adapter: the registers the programs program, the four planes with their latches,
// the DAC, and the scan-out of a frame. Input Status 1 (0x3DA) is answered by the machine, which owns
// the raster clock.
//
// One file per hardware block: vga.cpp (ports, set-up, inspection), vga_sequencer.cpp,
// vga_graphics.cpp, vga_crtc.cpp, vga_attribute.cpp, vga_dac.cpp, vga_memory.cpp (planes and
// latches), vga_memory_runs.cpp (runs of accesses in one go), vga_scan_out.cpp;
// vga_access_path.cpp decodes the registers for the memory paths, and vga_unemulated.cpp refuses
// register values the model keeps but does not show.
//
// The port numbers and register indices here (vga_registers.h) are the model's own, written from
// the hardware's description apart from the programs' platform/vga_ports.h, so that a wrong number
// on one side shows as a difference instead of agreeing with itself.
//
// Register writes are rare and memory accesses are many, so the work is done at the write: each
// write that changes how the CPU reaches the planes decodes the state into an AccessPath (a Map
// Mask write, which blits make once a column, only the part that depends on it), and the inline
// read and write below only follow it.
#pragma once

#include <stdint.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include "platform/sim/frame.h"
#include "platform/sim/state_io.h"
#include "platform/sim/vga_registers.h"

namespace sim {

class Vga {
public:
    static constexpr int PLANES = 4;
    static constexpr int PLANE_SIZE = 65536;
    static constexpr int SEQ_REGISTERS = 5;
    static constexpr int GC_REGISTERS = 9;
    static constexpr int CRTC_REGISTERS = 25;

    Vga();
    // The adapter of a machine, which keeps where the blits' plain store lands (write_shortcut)
    // in `shortcut_slot`, beside the rest of what the seam's inline accesses touch.
    explicit Vga(uint8_t*& shortcut_slot);
    Vga(const Vga&) = delete;
    Vga& operator=(const Vga&) = delete;

    uint8_t read_port(uint16_t port);

    // A write to a port. The Map Mask, which the blits write once a column and the picture once a
    // pixel, takes the short way: only the part of the access path that depends on it is decoded.
    void write_port(uint16_t port, uint8_t value) {
        if (port == vga::PORT_SEQ_DATA && seq_.index == vga::SEQ_MAP_MASK) {
            write_map_mask(value);
            return;
        }
        write_other_port(port, value);
    }

    // CPU access to segment 0xA000.
    uint8_t read_memory(uint16_t offset) {
        const uint8_t* cells = cells_of(offset);  // one 32-bit load
        latches_ = uint32_t{cells[0]} | uint32_t{cells[1]} << 8 | uint32_t{cells[2]} << 16 | uint32_t{cells[3]} << 24;
        return path_.read_compares ? read_compare() : latch_of(path_.read_plane);
    }
    void write_memory(uint16_t offset, uint8_t value) {
        // The blits' case first, then the copies', each with one compare.
        if (path_.one_plane < PLANES) [[likely]] {
            cell(path_.one_plane, offset) = value;
            return;
        }
        if (path_.write == WritePath::AllLatches) {
            const uint32_t l = latches_;
            uint8_t* cells = cells_of(offset);  // one 32-bit store
            for (int p = 0; p < PLANES; ++p) cells[p] = static_cast<uint8_t>(l >> 8 * p);
            return;
        }
        switch (path_.write) {
        case WritePath::OnePlane:
        case WritePath::AllLatches: return;
        case WritePath::AllPlanes:
            for (int p = 0; p < PLANES; ++p) cell(p, offset) = value;
            return;
        case WritePath::Planes:
            for (int p = 0; p < PLANES; ++p)
                if ((path_.map_mask >> p & 1) != 0) cell(p, offset) = value;
            return;
        case WritePath::Latches:
            for (int p = 0; p < PLANES; ++p)
                if ((path_.map_mask >> p & 1) != 0) cell(p, offset) = latch_of(p);
            return;
        case WritePath::General: write_general(offset, value); return;
        }
    }

    // The blits' write, which the seam makes itself: while the access path is a plain store into
    // one plane and the machine has not turned the shortcut off, the cells of that plane (offset
    // o's at 4 * o); null while a write needs write_memory().
    uint8_t* write_shortcut() const { return *shortcut_; }
    // The machine turns the shortcut off while a memory access costs time, so that its write path
    // needs one compare.
    void set_write_shortcut(bool on);

    // Runs of CPU accesses that the machine makes in one go when no single access can be seen
    // apart (no access cost). Each leaves the planes and latches as its accesses one at a time
    // would; the machine checks the path a run needs before it takes one.
    //
    // The plane that a plain store lands in (write mode 0, nothing in the way, one plane
    // enabled), or PLANES when a store needs more of the write path.
    uint32_t plain_store_plane() const { return path_.one_plane; }
    // Whether a write stores the four latches into all four planes (the copies' path).
    bool stores_all_latches() const { return path_.write == WritePath::AllLatches; }
    // Whether a write stores its byte into all four planes (the clears' path).
    bool stores_all_planes() const { return path_.write == WritePath::AllPlanes; }
    // Whether writes to the Sequencer's data port go to the Map Mask, and each single-plane mask
    // gives a plain store into its plane.
    bool map_mask_runs_plain() const;
    // On the plain path: the non-zero bytes of src, byte i at dest + i * step. Gives the number
    // of stores and the index after the last one (0 if none).
    struct ColumnStores {
        uint32_t stores;
        uint32_t after_last;
    };
    ColumnStores store_nonzero_column(const uint8_t* src, uint16_t count, uint16_t dest, uint16_t step);
    // On the plain path: byte i of src at dest + i.
    void store_run(const uint8_t* src, uint16_t count, uint16_t dest);
    // On the path of the copies: a read of from + i and a write of to + i, for each i in turn.
    void copy_latch_run(uint16_t from, uint16_t to, uint16_t count);
    // The same with a second write, of also_to + i, after each.
    void copy_latch_run_twice(uint16_t from, uint16_t to, uint16_t also_to, uint16_t count);
    // On the clears' path: words of value from offset on, low byte first; offset + 2 * words is
    // at most 0x10000.
    void fill_words(uint16_t offset, uint16_t value, uint32_t words);
    // With map_mask_runs_plain(): byte i of src into the plane that the Map Mask write before it
    // enables, starting at `plane` and stepping to the next address after plane 3. Leaves the
    // Map Mask to the caller's last write.
    void store_planar_run(const uint8_t* src, uint16_t count, uint16_t dest, uint8_t plane);

    // A read of Input Status 1 (which the machine answers) also sets the Attribute Controller's
    // flip-flop back to its index.
    void status_read() { attribute_.expects_data = false; }

    // The state a host leaves after BIOS mode 13h and unchaining it: planar 320x200 in 256 colours,
    // byte addressing, 80-byte rows, start address 0, all planes zero. The DAC keeps its entries.
    void set_unchained_mode();

    // A port write at a known dot of the raster clock, so that a DAC change lands on the row the
    // beam shows it from.
    void write_port(uint16_t port, uint8_t value, uint64_t dot) {
        port_dot_ = dot;
        write_port(port, value);
    }

    // When the start address written before it takes effect: IBM's VGA loads it at the start of
    // the vertical retrace (the default), DOSBox at the start of the display.
    enum class StartLatch : uint8_t { RetraceStart, DisplayStart };
    void set_start_latch(StartLatch latch) { start_latch_ = latch; }
    void retrace_start() { latch_start_address(StartLatch::RetraceStart); }
    void display_start() { latch_start_address(StartLatch::DisplayStart); }

    // The 320x200 picture from the latched start address, through the DAC as it stands now.
    // Leaves frame.number to the caller, who knows the frame.
    void scan_out(Frame& frame) const;
    // The same picture as the beam shows it, for a display that begins at `dot`: the planes as
    // they stand then, and each row through the DAC as it stands when the beam reaches the row
    // (dots of port writes as given above). Begin at the display's start, finish once the beam
    // has passed the last row (or when nothing can change any more); the frame is whole then.
    // `planes_as_scanned`: the frame holds this picture already, from a frame finished since the
    // last change to planes or registers, so only the palettes are taken again.
    void begin_beam_frame(Frame& frame, uint64_t dot, bool planes_as_scanned = false);
    void finish_beam_frame(Frame& frame);
    // Counts the changes made other than through the ports and the memory paths (which the
    // machine counts): a mode set, a plane handed out for writing.
    uint64_t direct_changes() const { return direct_changes_; }

    // One plane's 65536 bytes, in address order, inside the interleaved memory.
    template <typename Byte>
    class PlaneView {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = uint8_t;
            using difference_type = std::ptrdiff_t;
            using pointer = Byte*;
            using reference = Byte&;
            iterator() = default;
            iterator(Byte* first, uint32_t address) : first_(first), address_(address) {}
            reference operator*() const { return first_[size_t{address_} * PLANES]; }
            iterator& operator++() {
                ++address_;
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++address_;
                return before;
            }
            bool operator==(const iterator& other) const { return address_ == other.address_; }

        private:
            Byte* first_ = nullptr;
            uint32_t address_ = 0;
        };
        explicit PlaneView(Byte* first) : first_(first) {}
        Byte& operator[](size_t address) const { return first_[address * PLANES]; }
        static constexpr size_t size() { return PLANE_SIZE; }
        iterator begin() const { return {first_, 0}; }
        iterator end() const { return {first_, PLANE_SIZE}; }

    private:
        Byte* first_;
    };

    // Inspection, for tests, dumps and the recorder.
    PlaneView<const uint8_t> plane(int index) const;
    PlaneView<uint8_t> plane_mut(int index);
    uint8_t latch(int plane) const;
    uint8_t dac_entry(int index, int component) const;  // 6-bit value
    uint8_t pel_mask() const { return dac_.pel_mask; }
    uint16_t latched_start_address() const;
    // Registers the block does not have read as 0.
    uint8_t sequencer_reg(uint8_t index) const;
    uint8_t graphics_reg(uint8_t index) const;
    uint8_t crtc_reg(uint8_t index) const;
    uint8_t attribute_reg(uint8_t index) const;

    static constexpr int ATTRIBUTE_REGISTERS = 21;

    // Every register, the latches, the planes and the DAC (vga_state.cpp). What a scan-out under
    // way has gathered of the display is the recorder's, not the adapter's, and is left out.
    void visit_state(StateIo& io);

private:
    // How a CPU write reaches the planes, from the cheapest case to the one that needs every
    // register: the rotated, Set/Reset, ALU and Bit Mask steps are skipped whenever they would
    // pass the CPU byte or the latches through unchanged.
    enum class WritePath : uint8_t {
        OnePlane,    // write mode 0 with nothing in the way and one plane enabled: the blits' case
        AllPlanes,   // the same with all four planes enabled: the clears
        Planes,      // the same with any other Map Mask: the byte goes to every enabled plane
        AllLatches,  // write mode 1, or Bit Mask 0 in modes 0, 2, 3, into all four planes: the copies
        Latches,     // the same with any other Map Mask
        General,     // anything else: through the whole Graphics Controller
    };
    // A plane index rather than a pointer, so that a copied Vga stays sound.
    struct AccessPath {
        WritePath write = WritePath::General;
        uint32_t one_plane = PLANES;  // the plane of WritePath::OnePlane; PLANES on every other path
        uint8_t map_mask = 0;
        uint8_t read_plane = 0;
        bool read_compares = false;
    };

    // One register file behind an index port and a data port.
    template <int N>
    struct RegisterFile {
        std::array<uint8_t, N> regs{};
        uint8_t index = 0;
        bool selects_register() const { return index < N; }
        uint8_t get(uint8_t i) const { return i < N ? regs[i] : 0; }
    };

    // The DAC has one address register for reading and writing; a mode flag says which way it was
    // last set, and a component counter which of red, green, blue the next data byte is.
    struct Dac {
        enum class Mode : uint8_t { Write, Read };
        std::array<uint8_t, 768> entries{};
        uint8_t address = 0;
        Mode mode = Mode::Write;
        uint8_t component = 0;
        std::array<uint8_t, 3> incoming{};  // a write lands in the entry only with its third byte
        uint8_t pel_mask = 0xFF;
    };

    uint8_t read_sequencer() const;
    void write_sequencer(uint8_t value);
    uint8_t read_graphics() const;
    void write_graphics(uint8_t value);
    uint8_t read_crtc() const;
    void write_crtc(uint8_t value);
    uint8_t read_dac(uint16_t port);
    void write_dac(uint16_t port, uint8_t value);
    uint8_t read_attribute(uint16_t port) const;
    void write_attribute(uint8_t value);

    void write_other_port(uint16_t port, uint8_t value);
    // Takes the start address registers as the one scanned out, if `moment` is the latch's.
    void latch_start_address(StartLatch moment);
    void write_map_mask(uint8_t value);
    // Decodes the whole access path: after a Graphics Controller write and at set-up.
    void decode_access_path();
    // Fills mask_paths_ from the Graphics Controller's part of the path: whether write mode 0
    // passes the CPU byte through (Set/Reset apart), the planes that take Set/Reset instead, and
    // whether the planes take the latches whatever the CPU byte is.
    void decode_mask_paths(bool passes_data, uint8_t enable_set_reset, bool stores_latches);
    // Takes the part that depends on the Map Mask from mask_paths_.
    void decode_write_path();
    uint8_t read_compare() const;
    uint8_t combine(int plane, uint8_t data, uint8_t bit_mask) const;
    void write_general(uint16_t offset, uint8_t value);

    // The planes interleaved by address: the bytes of planes 0 to 3 at address a lie at 4a to
    // 4a + 3, so a latch load or store is one 32-bit access and a row of pixels is a run of bytes
    // (pixel x of a row at address r is byte 4r + x).
    std::array<uint8_t, PLANES * PLANE_SIZE> planes_{};
    uint8_t* cells_of(uint16_t offset) { return &planes_[uint32_t{offset} * PLANES]; }
    const uint8_t* cells_of(uint16_t offset) const { return &planes_[uint32_t{offset} * PLANES]; }
    uint8_t& cell(uint32_t plane, uint16_t offset) { return planes_[uint32_t{offset} * PLANES + plane]; }
    struct MaskPath {
        WritePath write = WritePath::General;
        uint32_t one_plane = PLANES;
    };
    std::array<MaskPath, 16> mask_paths_{};
    bool write_shortcut_on_ = true;
    uint8_t* own_shortcut_ = nullptr;
    uint8_t** shortcut_ = &own_shortcut_;
    // The four latches in one word, plane p's in bits 8p to 8p + 7: a read loads them with one
    // store and a latch copy takes them with one load.
    uint32_t latches_ = 0;
    uint8_t latch_of(int plane) const { return static_cast<uint8_t>(latches_ >> 8 * plane); }
    RegisterFile<SEQ_REGISTERS> seq_;
    RegisterFile<GC_REGISTERS> gc_;
    RegisterFile<CRTC_REGISTERS> crtc_;
    // The Attribute Controller has one port for index and data: a flip-flop says which of the two
    // the next write is, and a status read sets it back to the index.
    struct Attribute {
        std::array<uint8_t, ATTRIBUTE_REGISTERS> regs{};
        uint8_t index = 0;  // bit 5: the palette is read by the display (the screen is on)
        bool expects_data = false;
    };

    // The DAC from a row of a frame the beam is drawing on; a new one begins at the first row
    // that a write shows on.
    struct BeamBand {
        int first_row = 0;
        std::array<uint8_t, 768> entries{};
        uint8_t pel_mask = 0xFF;
    };
    struct Beam {
        bool following = false;
        uint64_t display_start = 0;
        std::vector<BeamBand> bands;
    };
    BeamBand* beam_band_for_write();
    void scan_rows(Frame& frame, uint8_t mask) const;

    Dac dac_;
    Attribute attribute_;
    AccessPath path_;
    uint16_t latched_start_ = 0;
    StartLatch start_latch_ = StartLatch::RetraceStart;
    uint64_t port_dot_ = 0;
    Beam beam_;
    uint64_t direct_changes_ = 0;
};

}  // namespace sim

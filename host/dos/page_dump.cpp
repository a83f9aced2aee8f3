/*
 * Writes the picture on screen to a DOS file named after the frame, with the VGA set so that DOS
 * can read each plane through the video window. page_dump saves the registers it will change,
 * parks the latches, reads the palette, writes the file and puts the adapter back, even if the
 * file could not be created. page_dump_set_folder comes first, as the folder it keeps in g_folder
 * begins the file name.
 */
#include "host/dos/page_dump.h"

#include "host/dos/host_process.h"
#include "platform/dos/dos_api.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"

namespace {

constexpr uint16_t ROWS = 200;
// The last byte of video memory is beyond the three pages the children use; the latches are
// parked there while the dump reads the planes.
constexpr uint16_t LATCH_PARKING = 0xFFFF;

char g_folder[64];
uint8_t g_dac[768];

// Leaves the index register at `index`, so its old value must be saved before the first call.
uint8_t read_indexed(uint16_t port, uint8_t index) {
    port_out8(port, index);
    return port_in8(static_cast<uint16_t>(port + 1));
}

void write_indexed(uint16_t port, uint8_t index, uint8_t value) {
    port_out8(port, index);
    port_out8(static_cast<uint16_t>(port + 1), value);
}

// Fills from the last digit back, so 1234 in 8 digits gives 00001234; higher digits are dropped.
// `out` ends up behind the number.
void put_number(char*& out, uint32_t value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out += digits;
}

// Only the low 16 bits of the pointer count, so `data` must lie in the host's data segment.
void write_host(int16_t file, const void* data, uint16_t count) {
    dos::write(file, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data))}, count);
}

}  // namespace

void page_dump_set_folder(const char* folder) {
    uint16_t i = 0;
    for (; folder[i] != 0 && i + 1u < sizeof g_folder; ++i) g_folder[i] = folder[i];
    g_folder[i] = 0;
}

void page_dump(uint32_t frame, uint16_t start_address) {
    // Fits the longest folder: 63 characters, the backslash, 8 digits, the extension's 4 and the
    // final 0 make 77 of 80.
    char name[sizeof g_folder + 16];
    char* out = name;
    for (const char* f = g_folder; *f != 0; ++f) *out++ = *f;
    *out++ = '\\';
    put_number(out, frame, 8);
    for (const char* ext = ".PLN"; *ext != 0; ++ext) *out++ = *ext;
    *out = 0;

    const uint8_t seq_index = port_in8(SEQ_INDEX);
    const uint8_t gc_index = port_in8(GC_INDEX);
    const uint8_t crtc_index = port_in8(CRTC_INDEX);
    const uint8_t map_mask = read_indexed(SEQ_INDEX, SEQ_MAP_MASK);
    const uint8_t mode = read_indexed(GC_INDEX, GC_MODE);
    const uint8_t read_map = read_indexed(GC_INDEX, GC_READ_MAP_SELECT);
    const uint8_t dac_write = port_in8(DAC_WRITE_INDEX);
    const uint16_t row_bytes = static_cast<uint16_t>(read_indexed(CRTC_INDEX, CRTC_OFFSET) * 2);

    // Write mode 1 stores the latches as they are into all four planes of the parking byte.
    write_indexed(SEQ_INDEX, SEQ_MAP_MASK, 0x0F);
    // 0xF4 clears the write mode (bits 0 and 1) and the read mode (bit 3) and keeps the rest.
    write_indexed(GC_INDEX, GC_MODE, static_cast<uint8_t>((mode & 0xF4) | 0x01));
    vga_write8(LATCH_PARKING, 0);
    write_indexed(GC_INDEX, GC_MODE, static_cast<uint8_t>(mode & 0xF4));  // read mode 0

    port_out8(DAC_READ_INDEX, 0);
    for (uint16_t i = 0; i < sizeof g_dac; ++i) g_dac[i] = port_in8(DAC_DATA);

    AsHost as_host;
    const int16_t file = dos::create(name);
    if (file != dos::NO_HANDLE) {
        uint8_t header[16] = {'B', 'P', 'G', '1'};
        for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(frame >> (8 * i));
        header[8] = static_cast<uint8_t>(start_address);
        header[9] = static_cast<uint8_t>(start_address >> 8);
        header[10] = static_cast<uint8_t>(row_bytes);
        header[11] = static_cast<uint8_t>(row_bytes >> 8);
        write_host(file, header, sizeof header);
        write_host(file, g_dac, sizeof g_dac);
        // DOS reads the planes straight out of the video window, one plane per Read Map Select.
        const uint32_t size = uint32_t{row_bytes} * ROWS;
        // Bytes up to the end of the 64 KB window. With 80-byte rows, size is 16000: from 0xF000,
        // 4096 come first and 11904 follow from offset 0.
        const uint32_t first = 0x10000u - start_address < size ? 0x10000u - start_address : size;
        for (uint8_t plane = 0; plane < 4; ++plane) {
            write_indexed(GC_INDEX, GC_READ_MAP_SELECT, plane);
            dos::write(file, FarPtr{VGA_SEGMENT, start_address}, static_cast<uint16_t>(first));
            if (first < size) dos::write(file, FarPtr{VGA_SEGMENT, 0}, static_cast<uint16_t>(size - first));
        }
        dos::close(file);
    }

    (void)vga_read8(LATCH_PARKING);  // the latches as they were
    write_indexed(GC_INDEX, GC_READ_MAP_SELECT, read_map);
    write_indexed(GC_INDEX, GC_MODE, mode);
    write_indexed(SEQ_INDEX, SEQ_MAP_MASK, map_mask);
    port_out8(DAC_WRITE_INDEX, dac_write);
    // The index registers go back last, since each write_indexed above moves them.
    port_out8(SEQ_INDEX, seq_index);
    port_out8(GC_INDEX, gc_index);
    port_out8(CRTC_INDEX, crtc_index);
}

// HOST.COM: the stand-in host as a DOS program. It prepares the screen and its interrupts, starts
// the child named on its command line, and when the child has ended gives the machine back and
// writes how the run ended to the result file:
//   exit CODE FRAME            the child ended by itself
//   limit FRAME                it was ended at the frame limit
//   fault FRAME SSSS:OOOO WHAT it was ended because the host refused a request
//   break FRAME                it was ended by Ctrl-Break or Ctrl-C (or the host stopped before it)
//   critical FRAME             it was ended by a critical error (INT 24h)
//   resident CODE FRAME        it ended but stayed resident
//   error WHAT                 the run could not be made
// HOST.COM's own exit code is the child's when it ended by itself, else that of `brim dos run`
// for the same end: 2 no run, 3 limit, 4 fault or resident, 5 break or critical error. Every way
// out gives the machine back the same way (machine_restore.h) before the result is written.
#include <stdint.h>

#include "platform/dos/dos_api.h"
#include "host/dos/break_handlers.h"
#include "host/dos/file_writer.h"
#include "host/dos/host_options.h"
#include "host/dos/machine_restore.h"
#include "host/dos/run_control.h"
#include "host/exit_status.h"

namespace {

constexpr uint16_t COMMAND_TAIL = 0x80;  // in our PSP: a length byte, then the text
constexpr uint16_t SETTINGS_MAX = 2048;
constexpr int16_t STDERR = 2;

HostOptions g_options;
char g_settings_name[HOST_NAME_SIZE];
char g_text[SETTINGS_MAX];
constinit FileWriter g_result;
MachineState g_found;

char* put_decimal(char* out, uint32_t v) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

char* put_hex16(char* out, uint16_t v) {
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = "0123456789ABCDEF"[(v >> shift) & 15];
    return out;
}

void write_result(const char* text) {
    if (g_result.create(g_options.result[0] != 0 ? g_options.result : "RESULT.TXT")) {
        g_result.text(text);
        g_result.close();
    }
}

int16_t fail(const char* what, uint16_t line = 0) {
    char text[160] = "error ";
    char* out = text + 6;
    if (line != 0) {
        for (const char* s = g_settings_name; *s != 0; ++s) *out++ = *s;
        *out++ = ':';
        out = put_decimal(out, line);
        *out++ = ':';
        *out++ = ' ';
    }
    for (; *what != 0 && out < text + sizeof text - 3; ++what) *out++ = *what;
    *out++ = '\r';
    *out++ = '\n';
    *out = 0;
    write_result(text);
    dos::write(STDERR, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text))},
               static_cast<uint16_t>(out - text));
    return EXIT_BAD_INPUT;
}

int16_t write_outcome(const RunOutcome& o, uint16_t code) {
    char text[160];
    char* out = text;
    auto put = [&out](const char* s) {
        while (*s != 0) *out++ = *s++;
    };
    int16_t status = EXIT_INTERRUPTED;
    switch (o.end) {
    case RunEnd::Exited:
        put("exit ");
        out = put_decimal(out, code & 0xFF);
        put(" ");
        status = static_cast<int16_t>(code & 0xFF);
        break;
    case RunEnd::FrameLimit:
        put("limit ");
        status = EXIT_NOT_ENDED;
        break;
    case RunEnd::Fault:
        put("fault ");
        status = EXIT_MACHINE_FAULT;
        break;
    case RunEnd::Break: put("break "); break;
    case RunEnd::CriticalError: put("critical "); break;
    case RunEnd::Resident:
        put("resident ");
        out = put_decimal(out, code & 0xFF);
        put(" ");
        status = EXIT_MACHINE_FAULT;
        break;
    }
    out = put_decimal(out, o.frame);
    if (o.end == RunEnd::Fault) {
        put(" ");
        out = put_hex16(out, o.fault_at.seg);
        put(":");
        out = put_hex16(out, o.fault_at.off);
        put(" ");
        for (const char* s = o.fault; *s != 0 && out < text + sizeof text - 3; ++s) *out++ = *s;
    }
    put("\n");
    *out = 0;
    write_result(text);
    return status;
}

int16_t host_session() {
    char tail[128];
    const uint8_t length = far_read8(FarPtr{data_segment(), COMMAND_TAIL});
    for (uint8_t i = 0; i < length && i < sizeof tail; ++i)
        tail[i] = static_cast<char>(far_read8(FarPtr{data_segment(), static_cast<uint16_t>(COMMAND_TAIL + 1 + i)}));
    if (const char* error = parse_command_tail(tail, length, g_options, g_settings_name)) return fail(error);

    if (g_settings_name[0] != 0) {
        const int16_t file = dos::open(g_settings_name, 0);
        if (file == dos::NO_HANDLE) return fail("cannot open the settings file");
        const uint16_t got = dos::read(
            file, FarPtr{data_segment(), static_cast<uint16_t>(reinterpret_cast<uintptr_t>(g_text))}, SETTINGS_MAX);
        dos::close(file);
        if (got == SETTINGS_MAX) return fail("the settings file is too long");
        uint16_t line = 0;
        if (const char* error = parse_settings(g_text, got, g_options, line)) return fail(error, line);
    }

    if (const char* error = run_open(g_options)) {
        run_close();
        return fail(error);
    }
    run_install();
    uint16_t code = 0;
    const char* error = run_child(g_options.child, code);
    run_stop();
    machine_state_restore(g_found);
    run_close();
    if (error) return fail(error);
    return write_outcome(run_outcome(), code);
}

}  // namespace

// Before anything is hooked, the machine is noted as found and the break and critical error
// handlers go in; whatever happens after, it is given back as found.
int16_t program_main() {
    machine_state_save(g_found);
    break_handlers_install();
    const int16_t status = host_session();
    machine_state_restore(g_found);
    return status;
}

/*
 * Looks for the host and, when it is missing, tells the user before reporting failure.
 */
#include "hostlink/program_frame.h"

#include "hostlink/host_services.h"

// Code page 437: the u-umlaut is byte 0x81.
const char absence_message_1[] = "Dieses Programm ist nicht separat ausf\x81hrbar, sondern Teil des Spiels\n";
const char absence_message_2[] = "\"Brimmelstan\". Das Spiel starten Sie mit KORVAX.EXE.\n";

FarPtr shared_area;

void print_message(const char* text) {
    for (; *text != 0; ++text) {
        dos_put_char(static_cast<uint8_t>(*text));
        // A line feed alone moves down without returning to the first column.
        if (*text == '\n') dos_put_char('\r');
    }
}

bool program_frame_host_check() {
    // Found is -1, not 1, hence the test against 0.
    if (host_present() != 0) return true;
    print_message(absence_message_1);
    print_message(absence_message_2);
    return false;
}

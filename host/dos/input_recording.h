// The input the child got, kept for `brim dos run --record`: every change of the KeyTable and of
// the mouse the host was given (a click within one frame as two records at that frame), as the
// 12-byte event records of the input file
// (host_options.h), stamped with the frame from which the child could see it. Changes are noted in
// memory from inside the retrace's interrupt and written to the file once the frame's display has
// begun, so a run that is stopped keeps what it had up to its last frame.
//
// For the replay to be exact a person's input reaches the child only at a retrace, as a script's
// event does: the keyboard interrupt's changes wait for the next retrace (keyboard.cpp), and the
// mouse driver is read once a frame, at the safe point, and what it saw is the host's until the next.
#pragma once

#include <stdint.h>

// Creates the file. False when it cannot be written.
bool input_recording_open(const char* name);
bool input_recording_on();
// Notes the state the child starts with, as frame 0's.
void input_recording_start();
// From the retrace's interrupt, after the frame's input is in force: notes the KeyTable's changes,
// and the scripted mouse's.
void input_recording_retrace(uint32_t frame);
// Whether the mouse driver is read after each retrace (no script drives the mouse).
bool input_recording_samples_mouse();
// Right after the retrace's interrupt has returned: reads the mouse driver (unless a request is
// being served, when the reading may be half copied and this frame keeps the last one) and notes
// a change. Only this waits for the child: the retrace lasts two lines, and the child must still
// find it on.
void input_recording_mouse_point(bool in_request);
// Later in the frame, after the display-start interrupt: writes what is noted unless DOS is busy.
void input_recording_write_point(bool dos_free);
// Writes what is left and closes the file; true if every change was kept.
bool input_recording_close();

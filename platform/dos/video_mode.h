// The screen the children expect: mode 13h made unchained (320 x 200, 256 colours, four planes),
// and the text mode the host gives back at the end.
#pragma once

void video_enter_unchained();
void video_restore_text();

#pragma once
// The beeper of the window host: a square wave on SDL's audio device, opened at the first tone.
// No sound device is not an error: the program says so once, in one line on standard error, and a
// beep is then the terminal's bell (when standard error or output is a terminal) or silent. What
// the sound libraries would say about it themselves (ALSA's error lines) never shows.
void window_audio_tone(int hz);  // 0 = off
void window_audio_close();

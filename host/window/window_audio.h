#pragma once
// The beeper of the window host: a square wave on SDL's audio device, opened at the first tone.
// No sound device is not an error: the beep is then silent.
void window_audio_tone(int hz);  // 0 = off
void window_audio_close();

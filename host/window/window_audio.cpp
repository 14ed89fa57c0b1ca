/*
 * Makes a square wave in a callback that SDL runs on its own thread, while the program's side only
 * sets the pitch and pauses or resumes the device. Pitch and phase are shared, so they change
 * under the device lock.
 */
#include "host/window/window_audio.h"

#include <SDL.h>

#include <cstdint>

namespace {

constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_AMPLITUDE = 3000;  // of 32767: a modest beep

struct {
  bool tried = false;
  SDL_AudioDeviceID device = 0;
  int tone_hz = 0;  // read by the audio thread under the device lock
  int phase = 0;
} audio;

void audio_fill(void*, Uint8* stream, int len) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int samples = len / 2;
  for (int i = 0; i < samples; i++) {
    if (audio.tone_hz <= 0) {
      out[i] = 0;
      continue;
    }
    // At 441 Hz the phase wraps every 100 samples, 50 high and 50 low. One subtraction is enough
    // while the pitch is at most AUDIO_RATE.
    audio.phase += audio.tone_hz;
    if (audio.phase >= AUDIO_RATE) audio.phase -= AUDIO_RATE;
    out[i] = audio.phase < AUDIO_RATE / 2 ? AUDIO_AMPLITUDE : -AUDIO_AMPLITUDE;
  }
}

void audio_open() {
  // Set before the attempt, so a failed opening is not repeated at each tone.
  audio.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = AUDIO_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audio_fill;
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audio.device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

void window_audio_tone(int hz) {
  if (hz > 0 && !audio.tried) audio_open();
  if (audio.device == 0) return;
  SDL_LockAudioDevice(audio.device);
  audio.tone_hz = hz;
  audio.phase = 0;
  SDL_UnlockAudioDevice(audio.device);
  SDL_PauseAudioDevice(audio.device, hz > 0 ? 0 : 1);
}

void window_audio_close() {
  if (audio.device != 0) SDL_CloseAudioDevice(audio.device);
  audio.device = 0;
}

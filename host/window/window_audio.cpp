#include "host/window/window_audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/printable.h"
#include "machine/host.h"

namespace {

constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_AMPLITUDE = 3000;  // of 32767: a modest beep

struct {
  bool tried = false;
  SDL_AudioDeviceID device = 0;
  int terminal = -1;  // without a device: the terminal that beeps instead, -1 none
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

// ALSA's library writes its errors straight to standard error (a machine without a sound card
// gets a dozen lines at the first beep); from here on it writes none. SDL opens the same library.
void audio_error_quiet(const char*, int, const char*, int, const char*, ...) {}
void audio_quiet_alsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(audio_error_quiet);
}

// Opens the device with standard error sent nowhere meanwhile: the sound servers' client
// libraries say on it why they found no server.
bool audio_open_quietly(SDL_AudioSpec* want) {
  std::fflush(stderr);
  const int kept = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (kept >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (opened) {
    audio.device = SDL_OpenAudioDevice(nullptr, 0, want, nullptr, 0);
    if (audio.device == 0) {
      opened = false;
      const std::string why = SDL_GetError();  // before the quit clears it
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_SetError("%s", why.c_str());
    }
  }
  if (kept >= 0) {
    dup2(kept, STDERR_FILENO);
    close(kept);
  }
  return opened;
}

void audio_open() {
  audio.tried = true;
  audio_quiet_alsa();
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = AUDIO_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audio_fill;
  if (audio_open_quietly(&want)) return;
  // Said once, in one line: a terminal beeps instead when there is one.
  audio.terminal = isatty(STDERR_FILENO) ? STDERR_FILENO : isatty(STDOUT_FILENO) ? STDOUT_FILENO : -1;
  std::fprintf(stderr, "%s: no sound device (%s): %s\n", host_program_name(),
               printable_text(SDL_GetError()).c_str(),
               audio.terminal >= 0 ? "the terminal beeps instead" : "beeps are silent");
}

}  // namespace

void window_audio_tone(int hz) {
  if (hz > 0 && !audio.tried) audio_open();
  if (audio.device == 0) {
    if (hz > 0 && audio.terminal >= 0) {
      const ssize_t n = write(audio.terminal, "\a", 1);
      (void)n;
    }
    return;
  }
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

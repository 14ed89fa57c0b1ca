// The window host: the machine's screen in an SDL2 window, its keyboard, mouse and beeper.
// - The window opens when the graphics screen is first switched on, not at program start, so a
//   program that ends during start-up (a bad configuration file) never shows one.
// - It shows the graphics planes while the graphics screen is on and black otherwise, at an
//   integer scale with black borders; a frame goes out only when video memory changed, at most
//   once per display refresh, and always before the host waits for input.
// - Host events are turned into the machine's terms here and nowhere else: key words into the
//   keyboard BIOS, relative travel and buttons into the mouse driver.
// - Closing the window ends the program at once, as switching the machine off would.
// This is the only file that includes SDL.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/machine.h"
#include "platform/host/host.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/video.h"

namespace {

constexpr int DEFAULT_SCALE = 2;
constexpr Uint64 BUTTON_HOLD_MS = 100;  // longest wait for the program to see a button change
constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_AMPLITUDE = 3000;  // of 32767: a modest beep

struct WindowHost {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // the machine's screen in dots
  Uint32 frame_ms = 16;       // one display refresh
  int x11_fd = -1;            // the X server connection, when the window is on X11
  char video_drivers[256] = {};

  // What is on the window now.
  uint64_t shown_generation = 0;
  bool shown_graphics = false;
  bool must_present = true;  // exposed, resized, or never drawn
  Uint64 last_present = 0;

  // Input.
  bool focus = false;
  bool grabbed = false;
  bool in_shell = false;
  bool left = false, right = false;
  // A button change waits to be seen: the program reads the buttons' state, not their events, so
  // a click whose press and release came in one pump would be lost.
  bool button_unseen = false;
  uint64_t button_reads = 0;  // the driver's status reads when the change went in
  Uint64 button_since = 0;
  bool mod_shift = false, mod_ctrl = false;
  Uint16 keydown_mod = 0;  // modifiers of the last key pressed, for the text it types

  // The beeper.
  bool audio_tried = false;
  SDL_AudioDeviceID audio = 0;
  int tone_hz = 0;  // read by the audio thread under the device lock
  int phase = 0;

  uint32_t* frame = nullptr;  // for a texture whose rows are not packed (another renderer)
};

WindowHost host;

// --- The beeper -------------------------------------------------------------------------------

void audio_fill(void*, Uint8* stream, int len) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int samples = len / 2;
  for (int i = 0; i < samples; i++) {
    if (host.tone_hz <= 0) {
      out[i] = 0;
      continue;
    }
    host.phase += host.tone_hz;
    if (host.phase >= AUDIO_RATE) host.phase -= AUDIO_RATE;
    out[i] = host.phase < AUDIO_RATE / 2 ? AUDIO_AMPLITUDE : -AUDIO_AMPLITUDE;
  }
}

// Opened at the first tone. No sound device is not an error: the beep is then silent.
void audio_open() {
  host.audio_tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = AUDIO_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audio_fill;
  host.audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (host.audio == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void window_tone(int hz) {
  if (hz > 0 && !host.audio_tried) audio_open();
  if (host.audio == 0) return;
  SDL_LockAudioDevice(host.audio);
  host.tone_hz = hz;
  host.phase = 0;
  SDL_UnlockAudioDevice(host.audio);
  SDL_PauseAudioDevice(host.audio, hz > 0 ? 0 : 1);
}

// --- The end ----------------------------------------------------------------------------------

void window_shutdown() {
  if (host.audio != 0) SDL_CloseAudioDevice(host.audio);
  host.audio = 0;
  host.texture = nullptr;
  host.renderer = nullptr;
  host.window = nullptr;
  SDL_Quit();
}

[[noreturn]] void window_exit(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  window_shutdown();
  std::exit(status);
}

// --- The screen -------------------------------------------------------------------------------

int fitting_scale() {
  int scale = DEFAULT_SCALE;
  if (const char* s = std::getenv("YARVO_SCALE")) {
    int wanted = std::atoi(s);
    if (wanted >= 1) scale = wanted;
  }
  SDL_Rect desk;
  if (SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.w > 0 && desk.h > 0) {
    while (scale > 1 && (host.width * scale > desk.w || host.height * scale > desk.h)) scale--;
  }
  return scale;
}

[[noreturn]] void no_window() {
  std::printf("Cannot open a window: %s\n", SDL_GetError());
  window_exit(255);
}

// The video drivers that show a window. Without a display SDL would otherwise settle for one that
// draws into memory nobody sees; the user may still name any driver in SDL_VIDEODRIVER.
const char* shown_drivers() {
  char* list = host.video_drivers;
  list[0] = 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
    const char* name = SDL_GetVideoDriver(i);
    if (!std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") ||
        !std::strcmp(name, "evdev")) {
      continue;
    }
    if (std::strlen(list) + std::strlen(name) + 2 > sizeof host.video_drivers) break;
    if (list[0]) std::strcat(list, ",");
    std::strcat(list, name);
  }
  return list;
}

void window_open() {
  // The software renderer straight into the window's framebuffer: no GL start-up. The user may
  // still choose otherwise through SDL's own environment variables, which take precedence.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, shown_drivers());
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Travel in desktop dots, one mickey each, whatever the window's scale.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) no_window();
  std::atexit(window_shutdown);

  host.width = video_width();
  host.height = video_height();
  int scale = fitting_scale();
  host.window = SDL_CreateWindow(machine_program_name, SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, host.width * scale,
                                 host.height * scale, SDL_WINDOW_RESIZABLE);
  if (!host.window) no_window();
  host.renderer = SDL_CreateRenderer(host.window, -1, 0);
  if (!host.renderer) no_window();
  host.texture = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_RGB888,
                                   SDL_TEXTUREACCESS_STREAMING, host.width, host.height);
  if (!host.texture) no_window();
  SDL_RenderSetLogicalSize(host.renderer, host.width, host.height);
  SDL_RenderSetIntegerScale(host.renderer, SDL_TRUE);
  SDL_SetWindowMinimumSize(host.window, host.width, host.height);

  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(host.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    host.frame_ms = static_cast<Uint32>(1000 / mode.refresh_rate);
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (SDL_GetWindowWMInfo(host.window, &wm) && wm.subsystem == SDL_SYSWM_X11) {
    host.x11_fd = ConnectionNumber(wm.info.x11.display);
  }
#endif
  SDL_StartTextInput();
  host.must_present = true;
}

// The graphics planes while the graphics screen is on; black while the text screen is, or while
// the command interpreter runs.
bool graphics_shown() { return video_graphics_shown() && !host.in_shell; }

void present() {
  bool graphics = graphics_shown();
  SDL_SetRenderDrawColor(host.renderer, 0, 0, 0, 255);
  SDL_RenderClear(host.renderer);
  if (graphics) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(host.texture, nullptr, &pixels, &pitch) == 0) {
      if (pitch == host.width * 4) {
        video_render_rgb(static_cast<uint32_t*>(pixels));
      } else {
        if (!host.frame) {
          host.frame = static_cast<uint32_t*>(
              std::malloc(sizeof(uint32_t) * host.width * host.height));
        }
        if (host.frame) {
          video_render_rgb(host.frame);
          for (int y = 0; y < host.height; y++) {
            std::memcpy(static_cast<char*>(pixels) + y * pitch, host.frame + y * host.width,
                        sizeof(uint32_t) * host.width);
          }
        }
      }
      SDL_UnlockTexture(host.texture);
      SDL_RenderCopy(host.renderer, host.texture, nullptr, nullptr);
    }
  }
  SDL_RenderPresent(host.renderer);
  host.shown_generation = video_generation();
  host.shown_graphics = graphics;
  host.must_present = false;
  host.last_present = SDL_GetTicks64();
}

bool frame_waiting() {
  return host.must_present || host.shown_generation != video_generation() ||
         host.shown_graphics != graphics_shown();
}

// Milliseconds until a waiting frame may go out (0: now); -1 when nothing waits.
int frame_due_in() {
  if (!frame_waiting()) return -1;
  Uint64 since = SDL_GetTicks64() - host.last_present;
  return since >= host.frame_ms ? 0 : static_cast<int>(host.frame_ms - since);
}

void present_if_due() {
  if (frame_due_in() == 0) present();
}

// --- The mouse --------------------------------------------------------------------------------

void update_grab() {
  bool want = host.focus && !host.in_shell;
  if (want == host.grabbed) return;
  host.grabbed = want;
  SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
}

void set_button(Uint8 button, bool down) {
  if (button == SDL_BUTTON_LEFT) host.left = down;
  else if (button == SDL_BUTTON_RIGHT) host.right = down;
  else return;
  mouse_host_buttons(host.left, host.right);
  if (!mouse_driver_installed()) return;
  host.button_unseen = true;
  host.button_reads = mouse_status_reads();
  host.button_since = SDL_GetTicks64();
}

// The window no longer sees the mouse: whatever was held counts as let go.
void release_buttons() {
  if (!host.left && !host.right) return;
  host.left = host.right = false;
  mouse_host_buttons(false, false);
}

// True while the last button change has not been read by the program (for a short while at most):
// the events after it wait in the queue meanwhile.
bool button_unseen() {
  if (!host.button_unseen) return false;
  if (mouse_status_reads() != host.button_reads ||
      SDL_GetTicks64() - host.button_since > BUTTON_HOLD_MS) {
    host.button_unseen = false;
  }
  return host.button_unseen;
}

// --- The keyboard -----------------------------------------------------------------------------

HostKey special_key(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return HK_ENTER;
    case SDLK_ESCAPE: return HK_ESC;
    case SDLK_BACKSPACE: return HK_BACKSPACE;
    case SDLK_TAB: return HK_TAB;
    case SDLK_SPACE: return HK_SPACE;
    case SDLK_UP: return HK_UP;
    case SDLK_DOWN: return HK_DOWN;
    case SDLK_LEFT: return HK_LEFT;
    case SDLK_RIGHT: return HK_RIGHT;
    case SDLK_HOME: return HK_HOME;
    case SDLK_END: return HK_END;
    case SDLK_INSERT: return HK_INSERT;
    case SDLK_DELETE: return HK_DELETE;
    case SDLK_PAGEUP: return HK_PAGEUP;
    case SDLK_PAGEDOWN: return HK_PAGEDOWN;
    case SDLK_F1: return HK_F1;
    case SDLK_F2: return HK_F2;
    case SDLK_F3: return HK_F3;
    case SDLK_F4: return HK_F4;
    case SDLK_F5: return HK_F5;
    case SDLK_F6: return HK_F6;
    case SDLK_F7: return HK_F7;
    case SDLK_F8: return HK_F8;
    case SDLK_F9: return HK_F9;
    case SDLK_F10: return HK_F10;
    default: return HK_NONE;
  }
}

// Printable characters come as the text they type (the layout's own, Shift and Caps Lock
// applied); the keys that type nothing, and every key while Ctrl is held, come from the key.
void key_down(const SDL_KeyboardEvent& k) {
  host.keydown_mod = k.keysym.mod;
  bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
  bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
  HostKey special = special_key(k.keysym.sym);
  if (special != HK_NONE) {
    kbd_press(special, special == HK_SPACE ? ' ' : 0, shift, ctrl);
    return;
  }
  if (!ctrl) return;  // its text follows
  SDL_Keycode sym = k.keysym.sym;
  if (sym < 0x21 || sym > 0x7e) return;
  char ch = static_cast<char>(sym);
  if (shift && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  kbd_press(HK_CHAR, ch, shift, true);
}

void text_typed(const char* text) {
  if (host.keydown_mod & KMOD_CTRL) return;  // taken from the key itself
  bool shift = (host.keydown_mod & KMOD_SHIFT) != 0;
  for (const char* p = text; *p; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c >= 0x7f) continue;  // space comes from its key; the text is single-byte
    kbd_press(HK_CHAR, static_cast<char>(c), shift, false);
  }
}

void sync_modifiers() {
  SDL_Keymod mod = SDL_GetModState();
  bool shift = (mod & KMOD_SHIFT) != 0;
  bool ctrl = (mod & KMOD_CTRL) != 0;
  if (shift == host.mod_shift && ctrl == host.mod_ctrl) return;
  host.mod_shift = shift;
  host.mod_ctrl = ctrl;
  kbd_set_modifiers(shift, ctrl);
}

// --- Events -----------------------------------------------------------------------------------

void handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      window_exit(0);
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: window_exit(0);
        case SDL_WINDOWEVENT_FOCUS_GAINED: host.focus = true; update_grab(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          host.focus = false;
          update_grab();
          release_buttons();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: host.must_present = true; break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      key_down(e.key);
      break;
    case SDL_TEXTINPUT:
      text_typed(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (host.focus && !host.in_shell) mouse_host_motion(e.motion.xrel, e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (host.focus && !host.in_shell) set_button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

// One pump of the host's queue, then everything it holds (SDL_PollEvent would pump again for
// each event, and once more to find the queue empty). Returns how many events there were.
int pump() {
  int events = 0;
  SDL_PumpEvents();
  SDL_Event e;
  while (!button_unseen() &&
         SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handle(e);
    events++;
  }
  sync_modifiers();
  return events;
}

// Sleeps until input may have arrived, at most ms; the next pump takes it. Called only right after
// a pump that found nothing, so nothing waits unseen in the host's queues. On X11 this sleeps on
// the server connection itself, which the pump has just flushed: SDL's own wait pumps twice more
// around its sleep, which would be most of what an idle window costs.
void wait_for_input(int ms) {
  if (ms <= 0) return;
  if (host.x11_fd >= 0) {
    pollfd p = {host.x11_fd, POLLIN, 0};
    ::poll(&p, 1, ms);
    return;
  }
  SDL_WaitEventTimeout(nullptr, ms);
}

// How long a poll that found nothing may sleep: input ends the sleep at once, so the bound only
// keeps a frame that waits for its turn from being late.
int idle_wait_ms() {
  int due = frame_due_in();
  int wait = static_cast<int>(host.frame_ms);
  return due > 0 && due < wait ? due : wait;
}

// --- The host's operations --------------------------------------------------------------------

// The frame goes out first, so that the pump after it is the last word with the server before the
// sleep, and what the program drew after its last input is on the screen before the host waits.
void window_poll() {
  if (!host.window) return;
  present_if_due();
  if (pump() > 0 || kbd_buffer_count() > 0 || host.button_unseen) return;
  wait_for_input(idle_wait_ms());
}

void window_delay_ms(int ms) {
  if (!host.window) {
    SDL_Delay(static_cast<Uint32>(ms > 0 ? ms : 0));
    return;
  }
  Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms > 0 ? ms : 0);
  for (;;) {
    present_if_due();
    int events = pump();
    Uint64 now = SDL_GetTicks64();
    if (now >= end) return;
    if (events > 0) continue;
    Uint64 left = end - now;
    int wait = idle_wait_ms();
    wait_for_input(left < static_cast<Uint64>(wait) ? static_cast<int>(left) : wait);
  }
}

void window_display_changed() {
  if (!host.window) {
    if (!video_graphics_shown()) return;
    window_open();
  }
  // Shown at the program's next poll or wait: what it draws right after a change (the banner)
  // goes out with it, a refresh sooner.
  host.must_present = true;
}

void window_shell_begin() {
  host.in_shell = true;
  if (!host.window) return;
  update_grab();
  present();
}

void window_shell_end() {
  host.in_shell = false;
  if (!host.window) return;
  // What was typed into the window while the command interpreter had the terminal was not meant
  // for the editor.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  host.button_unseen = false;
  release_buttons();
  update_grab();
  host.must_present = true;
}

const HostOps window_ops = {
    window_poll, window_delay_ms, window_tone, window_display_changed,
    window_shell_begin, window_shell_end, window_exit,
};

}  // namespace

void window_host_install() { host_install(&window_ops); }

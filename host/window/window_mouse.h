#pragma once
// The mouse of the window host: desktop pointer motion as the machine mouse's travel.
// - By default nothing is grabbed: while the pointer is over the window, each desktop dot it
//   moves is one mickey, and the desktop pointer is hidden there. Leaving and entering again
//   makes no jump: travel counts only between two positions inside the window, and the place
//   where the pointer left is none of them. Nor does the window moving under the pointer
//   (moved, maximised, taken to full screen): the next position starts the travel.
// - Captured (Ctrl+F10, again to release; losing focus releases): relative mode, for strokes
//   longer than the window; the pointer cannot leave.
// - The travel goes to the driver in pieces of at most MOUSE_PIECE dots on each axis, the next
//   one only after the program has read the mouse, so no read sees more than one cell of travel
//   at the smallest speed and no move is cut by the driver's range. Button changes wait behind
//   the travel that came before them. The wheel's notches go to the driver's count at once.
#include <cstdint>

struct SDL_Window;
union SDL_Event;

constexpr int MOUSE_PIECE = 4;

void window_mouse_open(SDL_Window* window);
// Motion, buttons, the wheel and the pointer leaving or entering the window; false for other events.
bool window_mouse_event(const SDL_Event& e);
// At each poll of the program: hands the next piece of travel to the driver when the last was read.
void window_mouse_feed();
// Travel or a button change that the program has not read yet: the host's queue waits meanwhile.
bool window_mouse_busy();
bool window_mouse_captured();
void window_mouse_set_capture(bool captured);
// The window no longer has the mouse (focus lost, the command interpreter runs): capture ends,
// held buttons count as let go, and travel not yet handed over is dropped.
void window_mouse_let_go();
// While false (the command interpreter runs, the window has no focus) the mouse is not the
// machine's.
void window_mouse_enable(bool enabled);

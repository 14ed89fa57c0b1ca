#pragma once
// The window's icon: Yarvo's own pattern (packaging/YARVO.VEK), each dot 2 x 2 pixels, set dots in
// the VGA's yellow on black.
struct SDL_Window;
void window_set_icon(SDL_Window* window);

// The pattern's rows, '*' a set dot (made by packaging/icon.cmake from packaging/YARVO.VEK).
extern const int window_icon_width, window_icon_height;
extern const char* const window_icon_rows[];

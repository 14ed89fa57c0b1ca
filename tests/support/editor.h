#pragma once
// A fresh editor for the tests of the grid view and of the modes that edit on it.
#include <cstdint>
#include <string>

#include "support/watch.h"

// The screen cleared to colour 0 with the pointer hidden, the pattern store allocated and empty at
// size xsize x ysize, the cursor on (0, 0) with the whole pattern as its limits. Nothing else is
// drawn.
void test_start_view(int16_t xsize, int16_t ysize);

// test_start_view(2, 2), no range, and the mouse driver installed with the mouse parked (ms_init:
// 296, 96) at speed 8 and no button seen yet.
void test_start_editor();

// The editor as the File menu finds it when the program runs it, on the pattern as it is: the
// screen and the mouse set up (no mouse driver's own interface), the cursor at home, the grid drawn.
void test_start_file_menu();
// Line 1 as a message box draws text there (with "Hit any key."), drawn on a cleared line; the
// screen is put back as it was.
Shot message_shot(const std::string& text);

#pragma once
#include <gtest/gtest.h>

#include <functional>
// Reading the emulated video memory of the machine under test, whatever its display shows
// (implemented per machine: tests/pc98/vram.cpp, tests/vga/vram.cpp).
// Reads have no side effect: the VGA's latches and registers are not touched.

// The colour number of dot (x, y) as the planes store it: bit k from plane k (PC-9801: blue A800h,
// green B800h, red B000h, E000h; VGA: planes 0-3), 0..15. The PC-9801 build draws planes 0-2
// only, so colour c drawn there reads back as c % 8 (see test_color_shown). Dots off the screen
// read as -1. The two reads are the machine's (tests/pc98, tests/vga); the rest follows the
// machine's description.
int test_dot_color(int x, int y);

// Byte offset of one plane (offset = y * 80 + x / 8); -1 outside the plane.
int test_plane_byte(int plane, int offset);

// What drawing in colour c leaves in the planes: c % 8 on the PC-9801, c on VGA.
int test_color_shown(int c);

// The screen of the machine under test: 640 x 400 or 640 x 480, 3 or 4 planes drawn.
int test_screen_height();
int test_planes_drawn();

// Every dot of the screen against expected(x, y), a colour as drawn (passed through
// test_color_shown); a mismatch names the first differing dot with both colours.
::testing::AssertionResult test_screen_is(const std::function<int(int x, int y)>& expected);

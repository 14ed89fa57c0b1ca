#pragma once
// The first window's scale: YARVO_SCALE when it is a whole number from 1 to 8 (held to what fits
// the desktop's usable area); without it the largest whole scale that fits in 85% of that area,
// or 2 where that is less and 2 fits the area whole, at least 1. Anything else in YARVO_SCALE is
// reported once, on standard error and in the start-up box, and then ignored.

constexpr int WINDOW_SCALE_MAX = 8;

// The scale chosen in YARVO_SCALE: 0 when it is not set, -1 when it is set to no scale.
int window_scale_wanted(const char* value);
// The scale for a screen of w x h dots on a desktop area of desk_w x desk_h (0 when unknown), with
// wanted as from window_scale_wanted (0 or -1: none).
int window_scale_fitting(int w, int h, int desk_w, int desk_h, int wanted);
// YARVO_SCALE's scale, or 0; anything else in it is reported (once: call it once) and ignored.
int window_scale_from_environment();

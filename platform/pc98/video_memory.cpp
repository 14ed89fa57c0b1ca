/*
 * Holds the four planes and the table finding them by segment.
 */
#include "platform/pc98/video_memory.h"

Pc98GraphicsMemory pc98_gvram;

// E000h - A800h = 3800h, and 3800h >> 11 = slot 7, plane4.
uint8_t* const pc98_plane_slots[8] = {
    pc98_gvram.blue, pc98_gvram.red, pc98_gvram.green, nullptr, nullptr, nullptr, nullptr, pc98_gvram.plane4,
};

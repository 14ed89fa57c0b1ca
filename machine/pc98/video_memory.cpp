/*
 * Defines the single graphics memory object the header's inline functions work on.
 */
#include "machine/pc98/video_memory.h"

Pc98GraphicsMemory pc98_gvram;

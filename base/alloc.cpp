/*
 * Checks the seam on each call, so a change counts from the next request.
 */
#include "base/alloc.h"

#include <cstdlib>

#include "base/alloc_seam.h"

void* (*mem_alloc_seam)(size_t bytes) = nullptr;

void* mem_alloc(size_t bytes) { return mem_alloc_seam ? mem_alloc_seam(bytes) : std::malloc(bytes); }

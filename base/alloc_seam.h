#pragma once
// For tests only: when set, every mem_alloc request goes here instead of to malloc (nullptr = no
// memory); what it returns is given back with free. Reset to nullptr with the program's state.
#include <cstddef>

extern void* (*mem_alloc_seam)(size_t bytes);

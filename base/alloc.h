#pragma once
// The memory the editor asks for while it runs (the pattern's store and block buffer, a pop-up's
// saved screen, Load's list of names): malloc's, given back with free. A test may stand in for
// malloc through base/alloc_seam.h to see what a request that fails does.
#include <cstddef>

void* mem_alloc(size_t bytes);  // nullptr when there is no memory

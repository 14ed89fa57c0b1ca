// The editor of this test program's machine, as the build names it: the one file of the shared
// tests' support that is compiled for each machine.
#include "support/run.h"

const char* test_editor_path() { return YARVO_PROGRAM; }

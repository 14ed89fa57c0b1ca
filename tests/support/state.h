#pragma once
// The program's state put back as it starts, before every test of the editors' test programs (a
// listener of the test framework runs it), so that no test sees what the one before it left:
// no host, the keyboard buffer empty with nothing held, no mouse driver and no button seen, the
// mouse speed 8, the pointer hidden at (0, 0), the pattern 2 x 2 (and cleared when allocated),
// the cursor at (0, 0), no file name, no allocation hooks, beeps on, and the edit history empty,
// at its limits, with no name slot. A fixture sets up only what its tests need beyond that.
void test_reset_program();

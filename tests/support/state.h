#pragma once
// The program's state put back as it starts (app_reset_state) before every test of the editors'
// test programs (a listener of the test framework runs it), with no allocation or safe-write seam, so that no
// test sees what the one before it left. A fixture sets up only what its tests need beyond that.
void test_reset_program();

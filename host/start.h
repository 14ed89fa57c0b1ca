#pragma once
// The program start: chooses the host (YARVO_SCRIPT names a script: headless; else the
// window) and installs the machine's devices (YARVO_NO_MOUSE=1: no mouse driver).
void host_start();

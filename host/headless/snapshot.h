#pragma once
// Images of the visible screen: PNG (libpng) or binary PPM (P6), chosen by the file name's extension.
#include <cstdint>
#include <vector>

int snapshot_write(const char* path);  // the visible screen; 1 written, 0 failed
int image_write(const char* path, int width, int height, const uint32_t* rgb);
int image_read(const char* path, int* width, int* height, std::vector<uint32_t>* rgb);

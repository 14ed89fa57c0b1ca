#pragma once
// What the C headers of an image (cheader.cpp) and of a whole font (cheader_font.cpp) share.
#include <string>

// Lower-case hex with "0x" in front, at least digits digits.
std::string cheader_hex(unsigned long value, int digits);
// The include guard of a header whose arrays are named name.
std::string cheader_guard(const std::string& name);
// "1 byte", "3 bytes".
std::string cheader_bytes(int count);

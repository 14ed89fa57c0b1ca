#pragma once
// Code points written down: in hexadecimal as a font's facts and the converter's formats name
// them, and in UTF-8 as a title and a PSF's Unicode table hold them.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t CODE_MAX = 0x10FFFF;  // the largest code point

// Upper case, at least four digits ("0041", "1F600").
std::string font_hex(uint32_t value);

// Code point c (at most CODE_MAX) in UTF-8, added to *out.
void utf8_put(uint32_t c, std::string* out);
// The UTF-8 character at *pos of bytes, which end at end: 1 with it in *code and *pos past it;
// 0 when the bytes there are none (overlong forms, values past CODE_MAX and characters cut short
// included), *pos and *code untouched.
int utf8_get(const std::string& bytes, size_t* pos, size_t end, uint32_t* code);

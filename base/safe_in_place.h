#pragma once
// Rewriting a file in place, for when no temporary can take its place (more than one link, a
// directory that takes no new file, an owner or attribute the temporary cannot carry).
//
// The steps are ordered so that, stopped anywhere, the file holds the old bytes or the new ones,
// as a reader that stops at the end-of-text mark (Ctrl+Z) takes them: the old contents are marked
// at their end, the room for the new ones is reserved (so that a full disk or a size limit fails
// before the old bytes are touched), the new bytes are written with the mark after them and made
// durable, and only then is the file cut to the new length. A failure after the first new byte
// puts the old bytes back.
#include <string_view>

// false with *error; the file then holds what it held.
bool safe_in_place(int fd, std::string_view bytes, int* error);

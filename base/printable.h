#pragma once
// Bytes from a file shown in a message: control characters and bytes above 7Eh as \xNN, so a
// message never writes them raw to the terminal or the screen.
#include <string>

std::string printable_text(const std::string& bytes);

#pragma once
// The configuration file YARVO.CFG: keyword lines, read once at start-up, never written back.
// The settings live with the modules that use them; this module only parses the file and sets them.
#include <cstdint>

constexpr int CFG_LINE_BYTES = 128;
extern const char* const cfg_keywords[10];

int16_t cfg_read();  // 1 start-up may go on, 0 an unknown keyword was met
void cfg_normalize_line(char* line);
// Copies the next word from p into word, which has room for the rest of the line; returns the
// position after it, or nullptr when only blanks remain (word is then empty).
char* cfg_next_word(char* p, char* word);
int16_t cfg_find_keyword(const char* word, const char* const* table, int16_t count);

// MS_MOUSE and MOUSE_COM (1) and MOUSE_SYS (0) choose the mouse driver's form on a machine whose
// driver also has NEC's interface (the PC-9801); elsewhere there is only the Microsoft form and
// they change nothing.
void cfg_set_mouse_form(int16_t microsoft);

#pragma once
// Screen furniture shared by every menu: the two-line menu bar, the prompt line, the pop-up menu
// (also a scrolling list), the one-line text field, the message box and the Yes/No question.
// All of them draw with the whole screen as clip and put the caller's clip back.
#include <cstddef>
#include <cstdint>

constexpr int16_t UI_CANCEL = -1;
constexpr int16_t UI_CANCEL_SHIFT = -2;
constexpr int16_t UI_NO_MEMORY = -101;

constexpr int16_t UI_LINE_X2 = 511;
constexpr int16_t UI_POPUP_MAX_ROWS = 10;
constexpr int16_t UI_POPUP_MAX_LABEL = 28;
constexpr int UI_POPUP_SAVE_BYTES = 20000;
constexpr int16_t UI_FIELD_MAX = 64;
constexpr uint8_t UI_CARET_CODE = 0x7F;

void ui_menu_bar(int16_t emphasis, const char* title, int16_t count, const char* const* labels);
void ui_prompt_line(const char* text);
int16_t ui_popup_menu(int16_t count, const char* const* labels, int16_t rows, int16_t x, int16_t y,
                      const char* hotkeys);
int16_t ui_text_field(int16_t x, int16_t y, int16_t max, char* text);
int16_t ui_message_box(const char* text);
int16_t ui_confirm(const char* question);  // 0 Yes, 1 No, negative cancelled or no memory

extern const char* const ui_confirm_labels[2];  // "No", "Yes"
extern const char ui_confirm_hotkeys[2];        // N, Y (no terminator)

// Test hook: when set, each pop-up asks it for its save buffer in place of malloc (nullptr = no
// memory). The buffer is given back with free when the pop-up closes.
extern void* (*ui_alloc_hook)(size_t bytes);

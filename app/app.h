#pragma once
// The application shell: start-up, the main menu loop, shutdown, and the Option menu.
#include <cstdint>

extern const char app_title_text[];
extern const char app_banner_text[];
// The labels and hot keys of the main and Option menus, drawn from their command tables.
extern const char* const (&app_main_labels)[4];
extern const char (&app_main_hotkeys)[4];
extern const char* const (&app_option_labels)[3];
extern const char (&app_option_hotkeys)[3];

int app_main(int argc, char** argv);
// Every module's state as the program starts, before the configuration is read: the pattern and
// the cursor, the document and its history, the block, the options, the mouse and the pointer, the
// keyboard buffer and the mouse driver, and no host. Tests call it before each test.
void app_reset_state();
int16_t app_option_menu();
int16_t app_size_dialog(int16_t which);

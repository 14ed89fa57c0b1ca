#pragma once
// The edit history of the pattern: the steps that undo and redo walk, and whether the pattern
// differs from the one last loaded or saved (the window title, the close question and the
// recovery file all ask this one place).
bool hist_unsaved();

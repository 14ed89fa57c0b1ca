#include "editor/history.h"

bool hist_unsaved() { return false; }

#pragma once
// DOS names to Linux paths, shared by the file and the directory-search services.
#include <string>

// Turns a DOS name into the path of an existing entry, matching every part without regard to
// letter case (an entry of exactly that spelling is taken first). With last_may_be_new, a last
// part that matches nothing is taken as given (a file about to be created). Returns 1 on
// success; 0 for a name that can name nothing: empty, with a drive part, with "*" or "?", or
// with a directory part that does not exist.
int dos_host_path(const char* name, std::string* path, int last_may_be_new);

#pragma once
// Another program of this package run to its end: found beside this program's own executable,
// else along PATH, started with an argument vector (no shell between), its output collected.
#include <string>
#include <vector>

// The path of the program named name: beside this program's own executable when it is there,
// else the first on PATH; "" when neither has it.
std::string dos_find_program(const char* name);
// The first program named name on PATH alone (what a shell runs for the bare name); "" for none.
std::string dos_path_program(const char* name);
// Runs argv[0] (a path) with argv, standard input empty, and waits: its exit status, or -1 when
// it could not be started or ended by a signal. What it wrote on standard output and standard
// error goes to *output.
int dos_run_program(const std::vector<std::string>& argv, std::string* output);
// 1 when name is a directory (a symbolic link to one counts).
int dos_is_directory(const char* name);
// 1 when anything at all stands at name: a file, a directory, a link (also one to nothing).
int dos_entry_exists(const char* name);

#pragma once
// The editor's --help and --version, answered before anything else happens.

// With -h/--help or -V/--version anywhere on the command line: prints the usage or the version
// on standard output and ends the program with 0. Else returns.
void app_answer_options(int argc, char** argv);

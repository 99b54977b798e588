// The command line. Options win over settings.txt for this run and are not
// written to it.
#pragma once
#include <cstdio>
#include <string>

struct Options {
    int scale;       // 1 to 8; 0 when not given
    int fullscreen;  // 1 --fullscreen, 0 --windowed, -1 when not given
};

enum OptionsResult {
    OPTIONS_PLAY,  // start the game
    OPTIONS_HELP,  // --help: print the help, exit 0
    OPTIONS_BAD,   // print problem and the usage line, exit 2
};

OptionsResult parse_options(int argc, char **argv, Options &options, std::string &problem);

extern const char *const USAGE_LINE;
void print_help(FILE *out);

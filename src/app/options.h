// The command line. Options win over settings.txt for this run and are not
// written to it.
#pragma once
#include <cstdio>
#include <string>

struct Options {
    int scale;       // 1 to 8; 0 when not given
    int fullscreen;  // 1 --fullscreen, 0 --windowed, -1 when not given
    std::string escape;  // the text --escape shows
};

enum OptionsResult {
    OPTIONS_PLAY,     // start the game
    OPTIONS_HELP,     // --help: print the help, exit 0
    OPTIONS_VERSION,  // --version: print the version, exit 0
    OPTIONS_ESCAPE,   // --escape TEXT: print TEXT as the game prints names, exit 0
    OPTIONS_BAD,      // print problem and the usage line, exit 2
};

// The value of the option at argv[i], which is the next argument (i then
// moves on to it); NULL, with i unchanged, when there is none, when it is
// empty or when it starts with "--": "--record --scale 2" is a forgotten
// file, never a file named "--scale" (that one is given as "./--scale").
const char *option_value(int argc, char **argv, int &i);
// The line that explains a missing value of the option at argv[i], e.g.
// "--record needs a file, not '--scale'".
std::string missing_value(const char *option, const char *what, int argc, char **argv, int i);

OptionsResult parse_options(int argc, char **argv, Options &options, std::string &problem);

extern const char *const USAGE_LINE;
void print_help(FILE *out);
